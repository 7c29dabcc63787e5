#pragma once

#include <QIcon>

namespace orvex::app {

/// The 16 × 16 pixel pictures of toolbar 128, drawn by the program: open
/// drive, save, classification level, print, whole page, page width, zoom in
/// and zoom out. A command without a picture gives a null icon.
QIcon ToolbarIcon(int commandId);

} // namespace orvex::app
