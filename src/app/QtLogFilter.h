#pragma once

namespace orvex::app {

/// Keeps Qt's note about a missing XDG_RUNTIME_DIR off standard error. Run
/// without a desktop session (a shell of a service, a container), Qt falls
/// back to a folder of its own and says so at every start; that note is no
/// error of a command. Every other message is passed on as Qt would print
/// it. Installed once, before the application object is made.
void QuietenRuntimeFolderNote();

} // namespace orvex::app
