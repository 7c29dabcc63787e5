#include "qt/desktop/Application.h"

#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentView.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/desktop/ShellCommands.h"
#include "platform/Notifier.h"
#include "platform/SystemVolumeQuery.h"
#include "qt/print/PrinterSettings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace orvex::app {

Application::Application(ProgramContext context)
    : context_(std::move(context)), printer_(std::make_unique<PrinterSettings>())
{
    printer_->SetPdfDrawing(context_.printThreads, context_.tempFolder);
}

Application::~Application()
{
    // The windows go first: closing them writes their list settings and may
    // still have something to tell the user.
    mainFrame_.reset();
}

Notifier* Application::UserNotifier() const { return notifier_.get(); }

bool Application::InitInstance(VolumeQuery* volumes)
{
    notifier_ = std::make_unique<MessageBoxNotifier>();
    if (!volumes) {
        systemVolumes_ = std::make_unique<SystemVolumeQuery>();
        volumes = systemVolumes_.get();
    }
    // Windows are made only once the frame stands, so they can share its
    // dialogs.
    mainFrame_ = std::make_unique<MainWindow>(
        [this] { return MakeInventoryView(context_, *printer_, *notifier_, &mainFrame_->Dialogs()); }, *printer_,
        *volumes, *notifier_);
    notifier_->SetFallbackParent(mainFrame_.get());
    printer_->SetDialogParent(mainFrame_.get());
    return true;
}

int RunDesktop(int& argc, char** argv, const ProgramContext& context)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    // The dialogs Qt brings along (folder choice, print dialog) speak German
    // too when the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    Application app(context);
    if (!app.InitInstance())
        return 1;
    app.Window()->show();
    return application.exec();
}

} // namespace orvex::app
