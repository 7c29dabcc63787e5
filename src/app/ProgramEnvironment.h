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

/// Sets the locale variables of the desktop's environment before its
/// QApplication is made, as Qt reads the system locale from them when it
/// first needs it: dates, measures and messages become German (so do Qt's
/// own dialogs under the C locale); the characters, the numbers and the
/// order of the C library stay as the user set them (LC_ALL, which would
/// override every category, is handed on to those), so nothing that reads
/// or writes numbers changes.
void UseGermanLocaleEnvironment();

} // namespace orvex::app
