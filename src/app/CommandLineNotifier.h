#pragma once

#include "platform/Notifier.h"

namespace orvex::app {

/// Messages go to standard error; questions are answered with a preset
/// answer and printed with it; trace lines are shown only when asked for, as
/// "trace: line N: TEXT".
class CommandLineNotifier : public orvex::Notifier {
public:
    explicit CommandLineNotifier(bool answer = false, bool showTrace = false)
        : answer_(answer), showTrace_(showTrace)
    {
    }

    void Inform(const std::string& text) override;
    bool Ask(const std::string& text) override;
    void Trace(int line, const std::string& text) override;

private:
    bool answer_;
    bool showTrace_;
};

} // namespace orvex::app
