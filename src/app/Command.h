#pragma once

#include <string>
#include <vector>

namespace orvex::app {

/// A command of the executable that runs the engine without a window.
struct Command {
    const char* name;
    const char* usage; ///< the synopsis line of --help
    /// Runs the command on the arguments after its name; returns the exit
    /// status (0 success, 1 failure, 2 wrong usage).
    int (*run)(const std::vector<std::string>& args);
};

/// Commands announce themselves through a static CommandRegistration in
/// their own source file.
std::vector<Command>& Commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { Commands().push_back(command); }
};

/// Prints "orvex-tallimar: " + text to standard error and returns 2.
int UsageError(const std::string& text);

} // namespace orvex::app
