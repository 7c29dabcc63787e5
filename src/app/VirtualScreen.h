#pragma once

#include "qt/device/QtDeviceContext.h"

#include <QImage>
#include <QPainter>

namespace orvex {
class ScriptList;
}

namespace orvex::app {

/// The window the command line's inventory would have on a common screen:
/// the size of the desktop application's first view, an image standing in
/// for it as the device the columns are measured on. Needs the application
/// object.
class VirtualScreen {
public:
    VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    /// The client size of the window in pixels.
    static int Width();
    static int Height();

    DeviceContext& Device() { return device_; }

    /// The page view's page-width zoom of `layout` for this window.
    static void ZoomPageWidth(ScriptList& layout);

private:
    QImage image_;
    QPainter painter_;
    QtDeviceContext device_;
};

} // namespace orvex::app
