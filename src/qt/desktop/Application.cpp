#include "qt/desktop/Application.h"

#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentView.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/desktop/ShellCommands.h"
#include "platform/Notifier.h"
#include "platform/SystemVolumeQuery.h"
#include "qt/print/CPrinterSettings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace orvex::app {

Application::Application(ProgramContext context)
    : context_(std::move(context)), printer_(std::make_unique<CPrinterSettings>())
{
    printer_->SetPdfDrawing(context_.printThreads, context_.tempFolder);
}

Application::~Application()
{
    // The windows go first: closing them writes their list settings and may
    // still have something to tell the user.
    mainFrame_.reset();
    scope_.reset();
}

bool Application::InitInstance(VolumeQuery* volumes)
{
    notifier_ = std::make_unique<MessageBoxNotifier>();
    scope_ = std::make_unique<ScopedNotifier>(*notifier_);
    if (!volumes) {
        systemVolumes_ = std::make_unique<SystemVolumeQuery>();
        volumes = systemVolumes_.get();
    }
    // Windows are made only once the frame stands, so they can share its
    // dialogs.
    mainFrame_ = std::make_unique<MainWindow>(
        [this] { return MakeInventoryView(context_, *printer_, &mainFrame_->Dialogs()); }, *printer_, *volumes);
    notifier_->SetFallbackParent(mainFrame_.get());
    printer_->SetDialogParent(mainFrame_.get());
    return true;
}

void UseGermanLocale()
{
    // Qt reads the system locale from these variables when it first needs
    // it. Dates, measures and messages become German; the characters, the
    // numbers and the order of the C library stay as the user set them
    // (LC_ALL, which would override every category, is handed on to those),
    // so nothing that reads or writes numbers changes.
    if (!QCoreApplication::instance()) {
        const QByteArray all = qgetenv("LC_ALL");
        if (!all.isEmpty()) {
            for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"})
                if (qEnvironmentVariableIsEmpty(category))
                    qputenv(category, all);
            qunsetenv("LC_ALL");
        }
        for (const char* category : {"LC_TIME", "LC_MEASUREMENT", "LC_MESSAGES", "LC_PAPER"})
            qputenv(category, "de_DE.UTF-8");
        qputenv("LANGUAGE", "de");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

int RunDesktop(int& argc, char** argv, const ProgramContext& context)
{
    UseGermanLocale();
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
