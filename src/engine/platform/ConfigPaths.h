#pragma once

#include <string>
#include <vector>

namespace orvex {

/// The folders in which settings files are looked for, by the XDG base
/// directory rules: the user's own folder and the machine-wide ones, in the
/// order they are searched. The program works them out once at start-up
/// (FromXdg); everything below is handed this value and reads no
/// environment of its own.
struct ConfigPaths {
    /// $XDG_CONFIG_HOME, else ~/.config; empty when no home folder is known.
    std::string userDirectory;
    /// Every directory of $XDG_CONFIG_DIRS in turn, else /etc/xdg.
    std::vector<std::string> machineDirectories;

    /// The folders for the values of XDG_CONFIG_HOME, XDG_CONFIG_DIRS and
    /// HOME (null when the variable is unset). Relative directories in
    /// either XDG variable are ignored, as the rules ask; unset or empty
    /// ones fall back to ~/.config and /etc/xdg. Without HOME the home
    /// folder is the user database's entry of the effective user.
    static ConfigPaths FromXdg(const char* configHome, const char* configDirs, const char* home);

    bool operator==(const ConfigPaths&) const = default;
};

} // namespace orvex
