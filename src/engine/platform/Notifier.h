#pragma once

#include <string>

namespace orvex {

/// The only way the engine speaks to a person. The desktop application maps
/// it onto message boxes, the command line onto standard error; the trace
/// channel carries diagnostics (script syntax errors, loader complaints) that
/// have no visible effect in the desktop application. There is no notifier
/// in force: whoever tells the user something is handed the notifier by its
/// caller, down from main() or from the window that shows the messages.
class Notifier {
public:
    virtual ~Notifier() = default;

    /// A hint for the user (information icon).
    virtual void Inform(const std::string& text) = 0;

    /// A Yes/No question with No as the default; true means Yes.
    virtual bool Ask(const std::string& text) = 0;

    /// A diagnostic trace line. `line` is the script line the message refers
    /// to, 0 when there is none.
    virtual void Trace(int line, const std::string& text) = 0;
};

/// A notifier that says nothing and answers every question with No.
class SilentNotifier : public Notifier {
public:
    void Inform(const std::string&) override {}
    bool Ask(const std::string&) override { return false; }
    void Trace(int, const std::string&) override {}
};

} // namespace orvex
