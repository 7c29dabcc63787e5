#pragma once

#include "inventory/ProgramContext.h"

#include <memory>
#include <string>

class QApplication;

namespace orvex {
class PrinterSettings;
class Notifier;
class VolumeQuery;
} // namespace orvex

namespace orvex::app {

class MainWindow;
class MessageBoxNotifier;

/// The application object of the desktop application: the program's
/// context (with the start directory in which every file beside the program
/// is found), the application's printer settings, the notifier that speaks
/// through message boxes, and the main window.
class Application {
public:
    /// `context` as main() made it; its start directory is absolute. The
    /// printer settings adopt the system's default printer, so a
    /// QApplication must exist already.
    explicit Application(ProgramContext context);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Builds the main window (a QApplication must exist) and the message
    /// box notifier that the window and its documents tell the user
    /// through. `volumes` answers the drive question (null:
    /// the running system). False when the frame cannot be made.
    bool InitInstance(VolumeQuery* volumes = nullptr);

    /// The absolute start directory without a trailing "/".
    const std::string& StartDirectory() const { return context_.startDirectory; }
    const ProgramContext& Context() const { return context_; }
    PrinterSettings& Printer() { return *printer_; }
    /// The main window; null before InitInstance.
    MainWindow* Window() const { return mainFrame_.get(); }
    /// The notifier of the main window and its documents; null before
    /// InitInstance.
    Notifier* UserNotifier() const;

private:
    ProgramContext context_;
    std::unique_ptr<PrinterSettings> printer_;
    std::unique_ptr<MessageBoxNotifier> notifier_;
    /// The running system's volumes, when InitInstance was given none.
    std::unique_ptr<VolumeQuery> systemVolumes_;
    std::unique_ptr<MainWindow> mainFrame_;
};

/// The desktop start: a QApplication, the application object with the
/// context main() made, the main window shown, the event loop. Returns the
/// exit status.
int RunDesktop(int& argc, char** argv, const ProgramContext& context);

} // namespace orvex::app
