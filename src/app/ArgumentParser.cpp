/*
 * Turns the argument list of a command into values in the caller's own variables. The declaring
 * calls only record names, message texts and pointers; Parse then walks the arguments once from
 * left to right and stores through those pointers. Declarations therefore come before Parse, and
 * the variables must outlive it. The first error ends the walk, and what earlier arguments stored
 * stays stored.
 */
#include "app/ArgumentParser.h"

#include "app/Command.h"

namespace orvex::app {

namespace {

// "eine Datei" -> "keine Datei", "ein Ordner" -> "kein Ordner".
std::string None(const std::string& what) { return "k" + what; }

} // namespace

void ArgumentParser::Flag(const std::string& name, bool& on)
{
    options_.push_back(Option{name, Kind::Flag, &on, nullptr, nullptr, "", false});
}

void ArgumentParser::Once(const std::string& name, std::optional<std::string>& value, const std::string& what,
                          bool emptyAllowed)
{
    options_.push_back(Option{name, Kind::Once, nullptr, &value, nullptr, what, emptyAllowed});
}

void ArgumentParser::Repeated(const std::string& name, std::vector<std::string>& values, const std::string& what)
{
    options_.push_back(Option{name, Kind::Repeated, nullptr, nullptr, &values, what, false});
}

void ArgumentParser::Positional(std::string& value, const std::string& what)
{
    positionals_.push_back({&value, what});
}

int ArgumentParser::Error(const std::string& text) const { return UsageError(command_ + ": " + text); }

int ArgumentParser::Parse(const std::vector<std::string>& args) const
{
    std::size_t positionalsSeen = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are too short to be options and fill the next
        // positional place.
        if (arg.size() <= 1 || !arg.starts_with("-")) {
            if (positionalsSeen == positionals_.size()) {
                std::string allowed;
                // Joins the declared texts: "A", "A und B", "A, B und C".
                for (std::size_t p = 0; p < positionals_.size(); ++p)
                    allowed += (p == 0 ? "" : p + 1 == positionals_.size() ? " und " : ", ") + positionals_[p].what;
                return Error("nur " + allowed + " erlaubt: " + arg);
            }
            *positionals_[positionalsSeen++].value = arg;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& candidate : options_) {
            if (candidate.name == arg)
                option = &candidate;
        }
        if (!option)
            return Error("unbekannte Option: " + arg);
        if (option->kind == Kind::Flag) {
            *option->on = true;
            continue;
        }
        // The caller's optional doubles as the mark for "already seen", so it has to be empty
        // before Parse.
        if (option->kind == Kind::Once && option->once->has_value())
            return Error(arg + " ist nur einmal erlaubt");
        if (i + 1 >= args.size() || (args[i + 1].empty() && !option->emptyAllowed))
            return Error(arg + " braucht " + option->what);
        // Advancing i consumes the value, so one that begins with "-" is never looked up as an
        // option.
        const std::string& value = args[++i];
        if (option->kind == Kind::Once)
            *option->once = value;
        else
            option->repeated->push_back(value);
    }
    // Names the first place left unfilled: with "ein Ordner" and "eine Datei" declared and one
    // argument given, the message is "keine Datei angegeben".
    if (positionalsSeen < positionals_.size())
        return Error(None(positionals_[positionalsSeen].what) + " angegeben");
    return 0;
}

} // namespace orvex::app
