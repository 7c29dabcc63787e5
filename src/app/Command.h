#pragma once

#include "inventory/ProgramContext.h"

#include <span>
#include <string>
#include <vector>

namespace orvex::app {

/// A command of the executable that runs the engine without a window.
struct Command {
    const char* name;
    const char* usage; ///< the synopsis line of --help
    /// Runs the command on the arguments after its name, in the context
    /// main() made; returns the exit status (0 success, 1 failure, 2 wrong
    /// usage).
    int (*run)(const ProgramContext& context, const std::vector<std::string>& args);
};

// The commands, each in the source file of its name.
int RunScan(const ProgramContext& context, const std::vector<std::string>& args);
int RunReprint(const ProgramContext& context, const std::vector<std::string>& args);
int RunCompare(const ProgramContext& context, const std::vector<std::string>& args);
int RunLayout(const ProgramContext& context, const std::vector<std::string>& args);
int RunDump(const ProgramContext& context, const std::vector<std::string>& args);

/// Every command, in the order --help lists them: the inventory's own
/// first (scan, reprint, compare), then the tools for layout and script
/// files.
std::span<const Command> Commands();

/// Prints "orvex-tallimar: " + text to standard error and returns 2.
int UsageError(const std::string& text);

} // namespace orvex::app
