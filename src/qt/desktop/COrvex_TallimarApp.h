#pragma once

#include <memory>
#include <string>

class QApplication;

namespace orvex {
class CPrinterSettings;
class Notifier;
class VolumeQuery;
} // namespace orvex

namespace orvex::app {

class CMainFrame;
class MessageBoxNotifier;

/// The application object of the desktop application: the start directory
/// in which every file beside the program is found, the application's
/// printer settings, the notifier that speaks through message boxes, and
/// the main frame.
class COrvex_TallimarApp {
public:
    /// `startDirectory`: the directory given on the command line, or empty
    /// for the process's current directory at this moment. The printer
    /// settings adopt the system's default printer, so a QApplication must
    /// exist already.
    explicit COrvex_TallimarApp(const std::string& startDirectory = std::string());
    ~COrvex_TallimarApp();
    COrvex_TallimarApp(const COrvex_TallimarApp&) = delete;
    COrvex_TallimarApp& operator=(const COrvex_TallimarApp&) = delete;

    /// Builds the main frame (a QApplication must exist) and the message box
    /// notifier that the frame and its windows tell the user through. `volumes` answers the drive question (null:
    /// the running system). False when the frame cannot be made.
    bool InitInstance(VolumeQuery* volumes = nullptr);

    /// The absolute start directory without a trailing "/".
    const std::string& StartDirectory() const { return startDirectory_; }
    CPrinterSettings& Printer() { return *printer_; }
    /// The main frame; null before InitInstance.
    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    /// The notifier of the frame and its windows; null before InitInstance.
    Notifier* UserNotifier() const;

private:
    std::string startDirectory_;
    std::unique_ptr<CPrinterSettings> printer_;
    std::unique_ptr<MessageBoxNotifier> notifier_;
    /// The running system's volumes, when InitInstance was given none.
    std::unique_ptr<VolumeQuery> systemVolumes_;
    std::unique_ptr<CMainFrame> mainFrame_;
};

/// The desktop start: a QApplication, the application object with the
/// start directory (empty: the current one), the main frame shown, the
/// event loop. Returns the exit status.
int RunDesktop(int& argc, char** argv, const std::string& startDirectory);

} // namespace orvex::app
