#pragma once

#include <chrono>
#include <string>

namespace orvex::app {

/// One line of progress on standard error that rewrites itself, at most
/// ten times a second, and only when standard error is a terminal: a pipe or
/// a log file gets none of it.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Enabled() const { return enabled_; }
    /// Shows `text` in place of the line shown before, unless that was less
    /// than a tenth of a second ago.
    void Show(const std::string& text);
    /// Takes the line away, so that the next output starts on a clean line.
    void Clear();

private:
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace orvex::app
