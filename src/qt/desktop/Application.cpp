/*
 * Starts the desktop program, holds its long-lived objects and carries its window state from one
 * run to the next. RunDesktop sets the locale, creates the QApplication, then builds an
 * Application, whose InitInstance makes the notifier and the main window and restores the state.
 * When the event loop ends, the Application's destructor saves that state and closes the windows
 * while the QApplication still exists.
 */
#include "qt/desktop/Application.h"

#include "qt/desktop/MainWindow.h"
#include "qt/desktop/FileDialogs.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/desktop/DocumentView.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/desktop/ShellCommands.h"
#include "platform/Notifier.h"
#include "platform/SystemVolumeQuery.h"
#include "qt/print/PrinterSettings.h"

#include <QApplication>
#include <QSettings>
#include <QSize>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace orvex::app {

Application::Application(ProgramContext context)
    : context_(std::move(context)), printer_(std::make_unique<PrinterSettings>())
{
    // Reads the member, since the parameter has already been moved from.
    printer_->SetPdfDrawing(context_.printThreads, context_.tempFolder);
}

Application::~Application()
{
    // Saving comes before the reset because SaveState reads the folders and the geometry from the
    // living frame. Without a successful InitInstance there is no frame and nothing is written.
    if (mainFrame_)
        SaveState();
    // The windows go first: closing them writes their list settings and may
    // still have something to tell the user.
    mainFrame_.reset();
}

Notifier* Application::UserNotifier() const { return notifier_.get(); }

bool Application::InitInstance(VolumeQuery* volumes)
{
    // Made before the frame, which takes the notifier by reference; its parent window can only be
    // set once the frame exists.
    notifier_ = std::make_unique<MessageBoxNotifier>();
    if (!volumes) {
        // Held in a member declared before mainFrame_, so the query outlives the window that was
        // given a reference to it.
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
    RestoreState();
    return true;
}

std::string Application::StateFile() const
{
    // An empty path makes both RestoreState and SaveState return without doing anything.
    if (context_.config.userDirectory.empty())
        return {};
    return context_.config.userDirectory + "/orvex-tallimar/desktop.ini";
}

void Application::RestoreState()
{
    const std::string file = StateFile();
    if (file.empty() || !mainFrame_)
        return;
    const QSettings state(QString::fromStdString(file), QSettings::IniFormat);
    FileDialogs::Remembered folders;
    // A missing key gives an empty string, so on a first run the dialogs are handed empty folders.
    auto text = [&state](const char* key) { return state.value(QString::fromUtf8(key)).toString().toStdString(); };
    folders.folder = text("Ordner/Laufwerk");
    folders.saveFolder = text("Ordner/Speichern");
    folders.layoutFolder = text("Ordner/Listenlayout");
    folders.inventoryFolder = text("Ordner/Inventar");
    folders.checksums = state.value(QStringLiteral("Ordner/Pruefsummen"), false).toBool();
    mainFrame_->Dialogs().Remember(folders);
    const QByteArray geometry = state.value(QStringLiteral("Fenster/Geometrie")).toByteArray();
    if (!geometry.isEmpty())
        mainFrame_->restoreGeometry(geometry);
    // A missing entry gives an invalid size, and the dialog then keeps the size it has.
    const QSize dialogSize = state.value(QStringLiteral("Fenster/Geheimhaltungsgrad")).toSize();
    // RememberedSize returns a reference, so this assignment changes the value SaveState later
    // reads back.
    if (dialogSize.isValid())
        ClassificationDialog::RememberedSize() = dialogSize;
}

void Application::SaveState() const
{
    const std::string file = StateFile();
    if (file.empty() || !mainFrame_)
        return;
    QSettings state(QString::fromStdString(file), QSettings::IniFormat);
    const FileDialogs::Remembered folders = mainFrame_->Dialogs().Remembers();
    // The keys must match those in RestoreState letter for letter, or a value is silently lost
    // between runs.
    state.setValue(QStringLiteral("Ordner/Laufwerk"), QString::fromStdString(folders.folder));
    state.setValue(QStringLiteral("Ordner/Speichern"), QString::fromStdString(folders.saveFolder));
    state.setValue(QStringLiteral("Ordner/Listenlayout"), QString::fromStdString(folders.layoutFolder));
    state.setValue(QStringLiteral("Ordner/Inventar"), QString::fromStdString(folders.inventoryFolder));
    state.setValue(QStringLiteral("Ordner/Pruefsummen"), folders.checksums);
    state.setValue(QStringLiteral("Fenster/Geometrie"), mainFrame_->saveGeometry());
    // An invalid size is skipped, which leaves an entry already in the file as it was.
    if (ClassificationDialog::RememberedSize().isValid())
        state.setValue(QStringLiteral("Fenster/Geheimhaltungsgrad"), ClassificationDialog::RememberedSize());
    state.sync();
}

void UseGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

std::unique_ptr<QTranslator> InstallQtGermanTexts()
{
    // The dialogs Qt brings along (folder choice, print dialog) speak German
    // too when the translations are installed.
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    // Qt does not take ownership: the translator uninstalls itself when destroyed, so the caller
    // has to hold on to it.
    QApplication::installTranslator(texts.get());
    return texts;
}

int RunDesktop(int& argc, char** argv, const ProgramContext& context)
{
    UseGermanLocale();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    // Declared after the QApplication and therefore destroyed before it; dropping the result at
    // once would take the German texts away again.
    const std::unique_ptr<QTranslator> qtTexts = InstallQtGermanTexts();

    Application app(context);
    if (!app.InitInstance())
        return 1;
    app.Window()->show();
    // The state is saved only after this call returns, when app goes out of scope.
    return application.exec();
}

} // namespace orvex::app
