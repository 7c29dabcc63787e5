#pragma once

#include "platform/Notifier.h"

#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

/// Records everything it is told and answers questions with a preset
/// answer; a test hands it to the code it checks.
class RecordingNotifier : public orvex::Notifier {
public:
    explicit RecordingNotifier(bool answer = false) : answer_(answer) {}

    void Inform(const std::string& text) override { messages.push_back(text); }
    bool Ask(const std::string& text) override
    {
        questions.push_back(text);
        return answer_;
    }
    void Trace(int line, const std::string& text) override { traces.emplace_back(line, text); }

    /// Forgets what it was told and answers `answer` from now on.
    void Reset(bool answer)
    {
        answer_ = answer;
        messages.clear();
        questions.clear();
        traces.clear();
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::pair<int, std::string>> traces;

private:
    bool answer_;
};

/// A notifier for tests that look at nothing it is told.
inline orvex::Notifier& Quiet()
{
    static orvex::SilentNotifier silent;
    return silent;
}

} // namespace orvex::test
