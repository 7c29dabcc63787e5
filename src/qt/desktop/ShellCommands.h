#pragma once

#include "qt/pageview/CommandIds.h"

#include <string>

namespace orvex::app {

/// Command ids of the desktop application, as its menus, toolbar and
/// accelerators use them.
namespace id = ::orvex::id;

/// The two menus of the main window, by their resource numbers.
namespace menu {
constexpr int kFrame = 128;    ///< while no document window is open
constexpr int kDocument = 129; ///< while a document window is open
} // namespace menu

/// The texts of one command: its menu item ("&" before the mnemonic, the
/// keys after a tab), the status-bar text and the tooltip.
struct CommandText {
    int id = 0;
    const char* menu = "";
    const char* status = "";
    const char* toolTip = "";
};

/// The texts of command `id`; a command without texts gives empty ones.
const CommandText& CommandTextOf(int id);

/// The application's title, "Orvex - Tallimar".
constexpr const char* kAppTitle = "Orvex - Tallimar";
/// The status-bar text while nothing is pointed at.
constexpr const char* kReady = "Bereit";

} // namespace orvex::app
