// orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT]
//                     [--save FILE]... [--pdf FILE] [--checksums FILE]
// The open-drive flow without a window: the drive question, the scan, the
// checksums of every file on request, the inventory set up and filled as its
// window does, the classification level on every file, the saves of
// "Speichern...", the print into a PDF file on A4 portrait paper, and the
// list settings written as when the window closes.
//
// The run's steps are the functions below and those it shares with reprint
// (InventoryCommandSteps); parsing the arguments (ScanOptions), the checks of
// the named paths (CommandLinePaths), Qt's log (QtLogFilter) and the window
// the list is fitted for (VirtualScreen) have files of their own.

#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "app/CommandLinePaths.h"
#include "app/InventoryCommandSteps.h"
#include "app/ProgressLine.h"
#include "app/ScanOptions.h"
#include "app/VirtualScreen.h"
#include "inventory/ChecksumJob.h"
#include "inventory/DriveQuestion.h"
#include "inventory/InventoryDocument.h"
#include "inventory/MediumScan.h"
#include "inventory/MediumScanJob.h"
#include "platform/SystemVolumeQuery.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <iostream>

namespace orvex::app {

namespace {

/// The folders the run needs, made absolute.
struct ScanPaths {
    std::string startDirectory;
    std::string folder;
};

// Every named path is checked before anything is read; false after telling
// what is wrong.
bool CheckPaths(const ScanOptions& options, ScanPaths& paths)
{
    paths.startDirectory = AbsolutePath(options.startDirectory.value_or("."));
    int error = 0;
    if (!IsFolder(paths.startDirectory, error)) {
        std::cerr << "orvex-tallimar: Das Startverzeichnis " << ShowControlCharacters(paths.startDirectory) << WhyNoFolder(error);
        return false;
    }
    paths.folder = AbsolutePath(options.folder);
    if (!IsFolder(paths.folder, error)) {
        std::cerr << "orvex-tallimar: Der Ordner " << ShowControlCharacters(options.folder) << WhyNoFolder(error);
        return false;
    }
    if (options.checksums && !TargetFolderExists(*options.checksums))
        return false;
    return TargetFoldersExist(options.saves, options.pdf);
}

// The drive question of the open-drive flow, answered by --yes.
bool MayReadFolder(const std::string& folder, Notifier& notifier)
{
    SystemVolumeQuery volumes;
    const std::string question = DriveQuestionFor(folder, volumes);
    if (!question.empty() && !notifier.Ask(question)) {
        std::cerr << "orvex-tallimar: Der Ordner wird nicht gelesen. Mit --yes wird er trotzdem gelesen.\n";
        return false;
    }
    return true;
}

// Reads every file of the scan and writes the checksum file. Every file
// without a checksum is named on standard error with its reason; false when
// there is one, or when the file could not be written: a checksum file that
// lacks a file must not pass for a complete one.
bool WriteChecksums(const MediumScanResult& result, const std::string& file, ProgressLine& progress)
{
    ChecksumJob::Beat beat;
    if (progress.Enabled())
        beat = [&](const ChecksumJob::Progress& now) {
            std::string text = ChecksumJob::ProgressText(now);
            std::replace(text.begin(), text.end(), '\n', ' ');
            progress.Show(text);
            return true;
        };
    const std::vector<FileChecksum> checksums = ChecksumJob(result).Run(beat);
    progress.Clear();
    const std::vector<const FileChecksum*> failures = ChecksumJob::Failures(checksums);
    for (const FileChecksum* failure : failures)
        std::cerr << "Nicht gelesen: " << ChecksumJob::ShownPath(*failure) << " (" << failure->reason << ")\n";
    if (const SaveResult failed = WriteChecksumFile(file, checksums)) {
        std::cerr << "orvex-tallimar: " << ShowControlCharacters(failed->message) << '\n';
        return false;
    }
    const std::size_t written = checksums.size() - failures.size();
    std::cout << "Prüfsummen: " << ShowControlCharacters(file) << " (" << written << (written == 1 ? " Datei)" : " Dateien)")
              << std::endl;
    if (failures.empty())
        return true;
    std::cerr << "orvex-tallimar: " << failures.size()
              << (failures.size() == 1 ? " Datei konnte nicht gelesen werden; sie fehlt"
                                       : " Dateien konnten nicht gelesen werden; sie fehlen")
              << " in der Prüfsummendatei.\n";
    return false;
}

// Reads the medium into the document and tells what was found; on a
// terminal the files found so far count up meanwhile. With `checksums` the
// files are read and their checksum file written; false when that failed.
bool Scan(InventoryDocument& document, const std::string& folder, const std::optional<std::string>& checksums,
          Notifier& notifier, ProgressLine& progress)
{
    MediumScan scan;
    scan.KeepFilePaths(checksums.has_value());
    MediumScanJob::Beat beat;
    if (progress.Enabled())
        beat = [&](std::uint32_t found) {
            // The dialog's two lines on the one line of the terminal.
            std::string text = MediumScanJob::ProgressText(found);
            std::replace(text.begin(), text.end(), '\n', ' ');
            progress.Show(text);
            return true;
        };
    MediumScanResult result = MediumScanJob(scan).Run(folder, beat);
    progress.Clear();
    if (const std::string unreadable = MediumScan::UnreadableFoldersMessage(result); !unreadable.empty())
        notifier.Inform(unreadable);
    const std::size_t files = result.rows.size();
    // Every line is flushed as it is written, so that a pipe sees it then.
    std::cout << "Datenträger: " << ShowControlCharacters(result.volumeName) << ", " << files << (files == 1 ? " Datei" : " Dateien")
              << std::endl;
    const bool checked = !checksums || WriteChecksums(result, *checksums, progress);
    document.SetInventory(result.volumeName, std::move(result.rows));
    return checked;
}

} // namespace

int RunScan(const ProgramContext& context, const std::vector<std::string>& args)
{
    ScanOptions options;
    if (const int status = ParseScanOptions(args, options))
        return status;
    ScanPaths paths;
    if (!CheckPaths(options, paths))
        return 1;

    CommandLineNotifier notifier(options.yes);
    if (!MayReadFolder(paths.folder, notifier))
        return 1;

    const CommandLineApplication application;
    ProgramContext own = context;
    own.startDirectory = paths.startDirectory;
    own.dataFiles = std::make_shared<const DataFiles>(DataFiles::Read(own.startDirectory));
    own.layout = LayoutFile::Read(own.startDirectory, own.tempFolder);
    InventoryDocument document(own);
    SetUpForVirtualScreen(document, notifier);
    ProgressLine progress;
    bool failed = !Scan(document, paths.folder, options.checksums, notifier, progress);
    // The level is part of the rows before the list is filled: one fill,
    // measured once.
    if (options.level)
        document.SetClassificationOfAll(*options.level);
    VirtualScreen screen;
    document.FillList(screen.Device(), notifier);

    if (!WriteInventory(document, options.saves, options.pdf, own, notifier, progress))
        failed = true;
    return failed ? 1 : 0;
}

} // namespace orvex::app
