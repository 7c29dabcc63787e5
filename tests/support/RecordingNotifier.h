#pragma once

#include "platform/Notifier.h"

#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

/// Records everything the engine says and answers questions with a preset
/// answer. Installs itself as the current notifier while it lives.
class RecordingNotifier : public orvex::Notifier {
public:
    explicit RecordingNotifier(bool answer = false) : answer_(answer), scope_(*this) {}

    void Inform(const std::string& text) override { messages.push_back(text); }
    bool Ask(const std::string& text) override
    {
        questions.push_back(text);
        return answer_;
    }
    void Trace(int line, const std::string& text) override { traces.emplace_back(line, text); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::pair<int, std::string>> traces;

private:
    bool answer_;
    orvex::ScopedNotifier scope_;
};

} // namespace orvex::test
