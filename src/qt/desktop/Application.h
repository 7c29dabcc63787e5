#pragma once

#include "inventory/ProgramContext.h"

#include <memory>
#include <string>

class QApplication;
class QTranslator;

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
    /// The file of what the desktop keeps between runs (the folders of its
    /// file dialogs, the main window's place and size, the classification
    /// dialog's size): "orvex-tallimar/desktop.ini" in the user's settings
    /// folder; empty without one.
    std::string StateFile() const;
    /// Reads the state file into the main window and the dialogs; a file
    /// that is not there (the first run) changes nothing.
    void RestoreState();
    /// Writes the state file; a failed write loses only the state.
    void SaveState() const;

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

/// The program speaks German whatever locale it is started with (servers
/// and containers often run with "C"): Qt's own dialogs show German dates,
/// month names and numbers. Sets the default locale; the system locale Qt's
/// file dialogs read comes from the environment, which main() sets before
/// the QApplication is made (app/ProgramEnvironment).
void UseGermanLocale();

/// Installs Qt's own German texts (its dialogs' buttons and labels) when
/// the translations are installed; the application keeps the returned
/// translator for as long as it runs. Null without them.
std::unique_ptr<QTranslator> InstallQtGermanTexts();

/// The desktop start: a QApplication, the application object with the
/// context main() made, the main window shown, the event loop. Returns the
/// exit status.
int RunDesktop(int& argc, char** argv, const ProgramContext& context);

} // namespace orvex::app
