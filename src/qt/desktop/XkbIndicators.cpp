// The X server's side of the lock key indicators. Xlib's headers define
// macros (None, Bool, Status, KeyPress, ...) that clash with Qt's names, so
// they are included last and only in this file.
#include "qt/desktop/LockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

namespace orvex::app {

#if QT_CONFIG(xcb)

namespace {

/// XKB on the display connection Qt opened. Every call is one request to
/// the server, made on the GUI thread as all of Qt's own.
class XkbIndicators : public KeyboardIndicators {
public:
    explicit XkbIndicators(Display* display) : display_(display) {}

    std::optional<unsigned> States() override
    {
        unsigned states = 0;
        if (XkbGetIndicatorState(display_, XkbUseCoreKbd, &states) != Success)
            return std::nullopt;
        return states;
    }

    std::optional<int> IndexOf(const char* name) override
    {
        // An atom the server does not know names no indicator either.
        const Atom atom = XInternAtom(display_, name, True);
        if (atom == None)
            return std::nullopt;
        int index = -1;
        if (!XkbGetNamedIndicator(display_, atom, &index, nullptr, nullptr, nullptr) || index < 0)
            return std::nullopt;
        return index;
    }

private:
    Display* display_;
};

} // namespace

std::unique_ptr<KeyboardIndicators> XServerIndicators()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return nullptr;
    return std::make_unique<XkbIndicators>(display);
}

#else

std::unique_ptr<KeyboardIndicators> XServerIndicators()
{
    return nullptr;
}

#endif

} // namespace orvex::app
