#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex::app {

/// The arguments of one command: flags, options that take one value (at
/// most once, or as often as given) and the arguments that are no option,
/// in a fixed number and order.
/// Every usage error is told as "orvex-tallimar: COMMAND: ..." on standard
/// error, and Parse then gives the exit status of wrong usage, 2.
///
/// An argument of more than one character that begins with "-" is an
/// option; an option's value is the next argument, whatever it looks like.
class ArgumentParser {
public:
    explicit ArgumentParser(std::string command) : command_(std::move(command)) {}

    /// `name` alone sets `on`.
    void Flag(const std::string& name, bool& on);
    /// `name VALUE`, at most once. `what` names the value in the message
    /// for a missing one ("einen Dateinamen"); an empty value counts as
    /// missing unless `emptyAllowed`.
    void Once(const std::string& name, std::optional<std::string>& value, const std::string& what,
              bool emptyAllowed = false);
    /// `name VALUE`, as often as given; an empty value counts as missing.
    void Repeated(const std::string& name, std::vector<std::string>& values, const std::string& what);
    /// The next argument that is no option, `what` for the message ("eine
    /// Datei", "ein Ordner"): without it "keine Datei angegeben", with one
    /// more than declared "nur eine Datei erlaubt: SECOND" (for two declared
    /// ones "nur ein Ordner und eine Datei erlaubt: THIRD").
    void Positional(std::string& value, const std::string& what);

    /// 0, or 2 after telling the first usage error.
    int Parse(const std::vector<std::string>& args) const;

private:
    enum class Kind { Flag, Once, Repeated };
    struct Option {
        std::string name;
        Kind kind;
        bool* on = nullptr;
        std::optional<std::string>* once = nullptr;
        std::vector<std::string>* repeated = nullptr;
        std::string what;
        bool emptyAllowed = false;
    };

    int Error(const std::string& text) const;

    struct PositionalArgument {
        std::string* value;
        std::string what;
    };

    std::string command_;
    std::vector<Option> options_;
    std::vector<PositionalArgument> positionals_;
};

} // namespace orvex::app
