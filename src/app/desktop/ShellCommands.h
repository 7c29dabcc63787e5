#pragma once

#include <string>

namespace orvex::app {

/// Command ids of the desktop application, as its menus, toolbar and
/// accelerators use them.
namespace id {
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;       ///< "Laufwerk öffnen"
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;       ///< the page view's save of the layout
constexpr int kFileSaveAs = 57604;     ///< the inventory's "Speichern..."
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
constexpr int kWindowArrange = 57649;
constexpr int kWindowCascade = 57650;
constexpr int kWindowTile = 57651;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kZoomIn = 32781;
constexpr int kZoomOut = 32782;
constexpr int kZoomWholePage = 32785;
constexpr int kZoomPageWidth = 32786;
constexpr int kSetClassification = 32787;
} // namespace id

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
