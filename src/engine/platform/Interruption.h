#pragma once

#include <string>

namespace orvex {

/// Temporary files must not outlive a process that is interrupted while it
/// writes them (Ctrl-C, SIGTERM, a closed terminal). CreateTempFile
/// registers every file it makes; whoever removes the file or renames it
/// into place forgets it again. The handlers of InstallInterruptHandlers
/// remove what is still registered.

/// Registers `path` (best effort: a fixed number of files at once).
void RegisterTempFile(const std::string& path);
/// Forgets `path` again (removed or renamed into place).
void ForgetTempFile(const std::string& path);
/// Removes every registered file; safe to call from a signal handler.
void RemoveRegisteredTempFiles();

/// Handlers for SIGINT, SIGTERM and SIGHUP that remove the registered
/// temporary files, tell the user on standard error in German and end the
/// process with 128 plus the signal's number (130, 143, 129). SIGXFSZ is
/// ignored, so that a write past the file-size limit fails and the save
/// reports it instead of the process dying with its temporary file.
void InstallInterruptHandlers();

} // namespace orvex
