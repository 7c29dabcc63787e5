#pragma once

#include "inventory/ProgramContext.h"

#include <string>

namespace orvex::app {

/// The one place that reads the environment: the context of this run, made
/// once in main() and passed down.

/// The environment variable that sets the number of PDF drawing threads.
inline constexpr const char* kPrintThreadsVariable = "ORVEX_PRINT_THREADS";

/// The context from the environment: the XDG settings folders, the
/// hyphenation word list their settings name (else the shipped one), the
/// PDF threads (ORVEX_PRINT_THREADS from 1 up to kMaxPrintThreads, else one
/// per core up to 16), the temporary folder (TMPDIR when it names a folder,
/// else /tmp). The start directory is the desktop's or the command's to set.
ProgramContext ContextFromEnvironment();

} // namespace orvex::app
