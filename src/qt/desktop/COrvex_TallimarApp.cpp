#include "qt/desktop/COrvex_TallimarApp.h"

#include "qt/desktop/CMainFrame.h"
#include "qt/desktop/DocumentView.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/desktop/ShellCommands.h"
#include "platform/Notifier.h"
#include "platform/SystemVolumeQuery.h"
#include "qt/print/CPrinterSettings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <filesystem>

namespace orvex::app {

namespace {

std::string AbsoluteDirectory(const std::string& directory)
{
    std::error_code error;
    std::filesystem::path path = directory.empty() ? std::filesystem::current_path(error)
                                                   : std::filesystem::absolute(directory, error);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

COrvex_TallimarApp::COrvex_TallimarApp(const std::string& startDirectory)
    : startDirectory_(AbsoluteDirectory(startDirectory)), printer_(std::make_unique<CPrinterSettings>())
{
    CPrinterSettings::SetApplication(printer_.get());
}

COrvex_TallimarApp::~COrvex_TallimarApp()
{
    // The windows go first: closing them writes their list settings and may
    // still have something to tell the user.
    mainFrame_.reset();
    if (CPrinterSettings::Application() == printer_.get())
        CPrinterSettings::SetApplication(nullptr);
}

Notifier* COrvex_TallimarApp::UserNotifier() const { return notifier_.get(); }

bool COrvex_TallimarApp::InitInstance(VolumeQuery* volumes)
{
    notifier_ = std::make_unique<MessageBoxNotifier>();
    if (!volumes) {
        systemVolumes_ = std::make_unique<SystemVolumeQuery>();
        volumes = systemVolumes_.get();
    }
    const std::string directory = startDirectory_;
    // Windows are made only once the frame stands, so they can share its
    // dialogs.
    mainFrame_ = std::make_unique<CMainFrame>(
        [directory, this] { return MakeInventoryView(directory, *notifier_, &mainFrame_->Dialogs()); }, *printer_,
        *volumes, *notifier_);
    notifier_->SetFallbackParent(mainFrame_.get());
    printer_->SetDialogParent(mainFrame_.get());
    return true;
}

int RunDesktop(int& argc, char** argv, const std::string& startDirectory)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    // The dialogs Qt brings along (folder choice, print dialog) speak German
    // too when the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    COrvex_TallimarApp app(startDirectory);
    if (!app.InitInstance())
        return 1;
    app.MainFrame()->show();
    return application.exec();
}

} // namespace orvex::app
