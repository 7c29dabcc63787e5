// orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT]
//                     [--save FILE]... [--pdf FILE]
// The open-drive flow without a window: the drive question, the scan, the
// inventory set up and filled as its window does, the classification level on
// every file, the saves of "Speichern...", the print into a PDF file on A4
// portrait paper, and the list settings written as when the window closes.

#include "app/ArgumentParser.h"
#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "inventory/DriveQuestion.h"
#include "inventory/InventoryDocument.h"
#include "inventory/MediumScan.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"
#include "platform/Notifier.h"
#include "platform/SystemVolumeQuery.h"
#include "platform/qt/QtDeviceContext.h"
#include "print/DocumentPrinting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::app {

namespace {

struct ScanOptions {
    std::string folder;
    std::optional<std::string> startDirectory;
    bool yes = false;
    std::optional<std::string> level;
    std::vector<std::string> saves;
    std::optional<std::string> pdf;
};

// The window the inventory would have on a common screen: that of the
// desktop application's first view.
constexpr int kClientWidth = kInitialClientWidth;
constexpr int kClientHeight = kInitialClientHeight;

QtMessageHandler previousMessageHandler = nullptr;

// Without XDG_RUNTIME_DIR (a shell of a service, a container) Qt falls back
// to a folder of its own and says so on standard error at every start. That
// note is no error of the command; every other message is passed on as Qt
// would print it.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ")))
        return;
    if (previousMessageHandler) {
        previousMessageHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// 0 parsed, otherwise the usage error's exit status.
int ParseOptions(const std::vector<std::string>& args, ScanOptions& options)
{
    ArgumentParser parser("scan");
    parser.Positional(options.folder, "ein Ordner");
    parser.Flag("--yes", options.yes);
    parser.Once("--start-dir", options.startDirectory, "einen Ordner");
    parser.Once("--level", options.level, "einen Wert", /*emptyAllowed=*/true);
    parser.Once("--pdf", options.pdf, "einen Dateinamen");
    parser.Repeated("--save", options.saves, "einen Dateinamen");
    return parser.Parse(args);
}

std::string Absolute(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    char* cwd = getcwd(nullptr, 0);
    const std::string base = cwd ? cwd : ".";
    std::free(cwd);
    return base == "/" ? "/" + path : base + "/" + path;
}

bool IsDirectory(const std::string& path, int& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return false;
    }
    error = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

// Why a folder named on the command line cannot serve: it is missing, it is
// a file, or it exists but cannot be looked at (a link loop, no permission).
std::string WhyNoFolder(int error)
{
    if (error == ENOTDIR)
        return " ist kein Ordner.\n";
    if (error == ENOENT)
        return " ist nicht vorhanden.\n";
    return std::string(" kann nicht gelesen werden: ") + std::strerror(error) + "\n";
}

// Refuses a target whose folder is missing before the medium is read, so a
// long scan does not end in a save that cannot work.
bool TargetFolderExists(const std::string& target)
{
    const std::string absolute = Absolute(target);
    const std::string folder = absolute.substr(0, absolute.rfind('/') + 1);
    int error = 0;
    if (IsDirectory(folder, error))
        return true;
    std::cerr << "orvex-tallimar: " << target << " kann nicht gespeichert werden: der Ordner " << folder
              << " ist nicht vorhanden.\n";
    return false;
}

// The page view's page-width zoom for the virtual window.
void ZoomPageWidth(ScriptList& layout)
{
    Papersettings settings;
    layout.GetPageSettings(settings);
    const std::optional<double> scale =
        PageViewGeometry(settings, PageGaps{}, kClientWidth, kClientHeight, 0, 0).PageWidthScale();
    if (!scale)
        return;
    settings.SetScale(*scale, *scale);
    layout.SetPageSettings(settings);
}

int RunScan(const std::vector<std::string>& args)
{
    ScanOptions options;
    if (const int status = ParseOptions(args, options))
        return status;

    const std::string startDirectory = Absolute(options.startDirectory.value_or("."));
    int error = 0;
    if (!IsDirectory(startDirectory, error)) {
        std::cerr << "orvex-tallimar: Das Startverzeichnis " << startDirectory << WhyNoFolder(error);
        return 1;
    }
    const std::string folder = Absolute(options.folder);
    if (!IsDirectory(folder, error)) {
        std::cerr << "orvex-tallimar: Der Ordner " << options.folder << WhyNoFolder(error);
        return 1;
    }
    for (const std::string& target : options.saves)
        if (!TargetFolderExists(target))
            return 1;
    if (options.pdf && !TargetFolderExists(*options.pdf))
        return 1;

    CommandLineNotifier notifier(options.yes);
    ScopedNotifier scope(notifier);
    const std::string question = DriveQuestionFor(folder, SystemVolumeQuery::Instance());
    if (!question.empty() && !notifier.Ask(question)) {
        std::cerr << "orvex-tallimar: Der Ordner wird nicht gelesen. Mit --yes wird er trotzdem gelesen.\n";
        return 1;
    }

    // The fonts of the screen and of the PDF come through Qt's font
    // database, which needs the application object.
    static int argc = 1;
    static char name[] = "orvex-tallimar";
    static char* argv[] = {name, nullptr};
    previousMessageHandler = qInstallMessageHandler(&QuietAboutRuntimeFolder);
    QGuiApplication application(argc, argv);

    InventoryDocument document(startDirectory);
    InventoryDocument::SetUpValues values = InventoryDocument::CurrentValues();
    values.clientWidth = kClientWidth;
    values.clientHeight = kClientHeight;
    if (document.SetUp(values) == InventoryDocument::LayoutSource::BuiltIn
        && !std::filesystem::exists(document.FileInStartDirectory(InventoryDocument::kLayoutFile)))
        std::cerr << "Hinweis: " << document.FileInStartDirectory(InventoryDocument::kLayoutFile)
                  << " fehlt; das eingebaute Layout des Bestandsverzeichnisses wird verwendet.\n";
    ZoomPageWidth(document.Layout());

    MediumScanResult scan = MediumScan().Scan(folder);
    if (const std::string unreadable = MediumScan::UnreadableFoldersMessage(scan); !unreadable.empty())
        notifier.Inform(unreadable);
    const std::size_t files = scan.rows.size();
    std::cout << "Datenträger: " << scan.volumeName << ", " << files << (files == 1 ? " Datei\n" : " Dateien\n");
    document.SetInventory(scan.volumeName, std::move(scan.rows));

    QImage screenImage(kClientWidth, kClientHeight, QImage::Format_RGB32);
    QPainter screenPainter(&screenImage);
    QtDeviceContext screen(screenPainter);
    // The level is part of the rows before the list is filled: one fill,
    // measured once.
    if (options.level)
        document.SetClassificationOfAll(*options.level);
    document.FillList(screen);

    bool failed = false;
    for (const std::string& target : options.saves) {
        if (document.Save(target) == 0)
            std::cout << "Gespeichert: " << target << '\n';
        else
            failed = true;
    }
    if (options.pdf) {
        // The print job switches the footer on for the paper and puts the
        // screen's layout back afterwards.
        PdfOptions pdf;
        pdf.orientation = PdfOrientation::Portrait;
        pdf.title = "Bestandsverzeichnis " + document.VolumeName();
        std::string error;
        const int pages = PrintToPdf(document.Layout(), *options.pdf, pdf, error);
        if (pages >= 0) {
            std::cout << "Gedruckt: " << *options.pdf << " (" << pages << (pages == 1 ? " Seite)\n" : " Seiten)\n");
        } else {
            notifier.Inform(error);
            failed = true;
        }
    }
    if (document.Close() != 0)
        failed = true;
    return failed ? 1 : 0;
}

const CommandRegistration registration(
    {"scan", "orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT] [--save FILE]... [--pdf FILE]",
     &RunScan});

} // namespace

} // namespace orvex::app
