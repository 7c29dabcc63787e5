#pragma once

namespace orvex::id {

/// Command ids of the menus, toolbar and accelerators, as the views and the
/// application's frames handle them. Each number is defined here only.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;       ///< "Laufwerk öffnen"
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;       ///< the page view's save of the layout
constexpr int kFileSaveAs = 57604;     ///< the inventory's "Speichern..."
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintDirect = 57608;
constexpr int kFilePrintPreview = 57609;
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
constexpr int kFileSaveLayoutAs = 32795; ///< the inventory's "Listenlayout speichern unter..."
constexpr int kFileOpenInventory = 32810;    ///< "Inventar öffnen": a saved material export
constexpr int kFileCompareInventory = 32811; ///< "Mit Inventar vergleichen": the open medium with a record

} // namespace orvex::id
