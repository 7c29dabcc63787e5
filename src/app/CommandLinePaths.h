#pragma once

#include <string>

namespace orvex::app {

/// `path` made absolute against the working directory, as given otherwise
/// (no "." or ".." is resolved, no link followed).
std::string AbsolutePath(const std::string& path);

/// `directory` made absolute against the working directory (the working
/// directory itself when empty), "." and ".." resolved by name, without a
/// trailing "/": the desktop's start directory.
std::string AbsoluteDirectory(const std::string& directory);

/// True when `path` is a folder; otherwise false with `error` the errno
/// value of why not (ENOTDIR for anything but a folder).
bool IsFolder(const std::string& path, int& error);

/// The end of the message on a folder named on the command line that cannot
/// serve, for `error` of IsFolder: it is missing, it is no folder, or it
/// exists but cannot be looked at (a link loop, no permission). Begins with a
/// space and ends the line.
std::string WhyNoFolder(int error);

/// Whether the folder of the output file `target` exists; if not, says so on
/// standard error. Checked before the medium is read, so that a long scan
/// does not end in a save that cannot work.
bool TargetFolderExists(const std::string& target);

} // namespace orvex::app
