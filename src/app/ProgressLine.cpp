#include "app/ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace orvex::app {

ProgressLine::ProgressLine() : enabled_(isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Show(const std::string& text)
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100))
        return;
    last_ = now;
    shown_ = true;
    // Back to the start of the line, the text, the rest of the line cleared.
    std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
    std::fflush(stderr);
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    shown_ = false;
    std::fprintf(stderr, "\r\x1b[K");
    std::fflush(stderr);
}

} // namespace orvex::app
