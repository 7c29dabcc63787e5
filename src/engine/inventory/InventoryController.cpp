#include "inventory/InventoryController.h"

#include "inventory/ChecksumJob.h"
#include "inventory/InventoryComparison.h"
#include "inventory/MaterialExport.h"
#include "inventory/MediumComparisonJob.h"
#include "inventory/MediumScanJob.h"
#include "list/view/ColumnFitting.h"
#include "list/view/Pagination.h"
#include "platform/BackgroundWork.h"
#include "platform/FileError.h"
#include "platform/Notifier.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <utility>

namespace orvex {

namespace {

/// Sets a flag for the life of the object and puts the old value back.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), old_(std::exchange(flag, true)) {}
    ~ScopedFlag() { flag_ = old_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool old_;
};

/// The local time now as the comparison's report gives it.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return std::string(text, length);
}

} // namespace

InventoryController::InventoryController(const ProgramContext& context, InventoryDialogs& dialogs, Window& window,
                                         Notifier& notifier, DirectoryLister* lister, VolumeQuery* volumes)
    : dialogs_(dialogs), window_(window), notifier_(notifier), lister_(lister), volumes_(volumes), inventory_(context)
{
}

std::unique_ptr<MediumScan> InventoryController::MakeScan() const
{
    if (lister_ && volumes_)
        return std::make_unique<MediumScan>(*lister_, *volumes_);
    return std::make_unique<MediumScan>();
}

InventoryController::~InventoryController()
{
    // A window that never loaded a layout has no column settings of its
    // own; writing would only replace the user's last ones.
    if (setUpDone_) {
        if (const SaveResult failed = inventory_.Close())
            notifier_.Inform(failed->message);
    }
}

// Opening ------------------------------------------------------------------------

InventoryController::OpenResult InventoryController::OpenMedium(const std::string& folder, bool checksums)
{
    SetUp();
    const ScopedFlag busy(busy_);
    // One wait for the whole open: the scan's goes on while the checksums
    // are read and the list is filled.
    std::unique_ptr<WorkWait> wait = dialogs_.Wait(kOpenTitle, MediumScanJob::ProgressText(0), /*cancellable=*/true);
    openWait_ = wait.get();
    struct Forget {
        WorkWait*& wait;
        ~Forget() { wait = nullptr; }
    } forget{openWait_};
    MediumScanResult result = Scan(folder, checksums);
    if (!result.opened)
        return OpenResult::NotOpened;
    // A partial inventory would look like a complete one on paper.
    if (result.cancelled)
        return OpenResult::Cancelled;
    std::vector<FileChecksum> sums;
    if (checksums)
        sums = ReadChecksums(result);
    const std::string unreadable = MediumScan::UnreadableFoldersMessage(result);
    mediumFolder_ = folder;
    TakeOver(std::move(result.volumeName), std::move(result.rows));
    FillList();
    // The messages and the checksum file's choice come once the wait is
    // over and the list shows.
    openWait_ = nullptr;
    wait.reset();
    if (!unreadable.empty())
        dialogs_.Inform(unreadable);
    if (checksums) {
        const bool cancelled = std::any_of(sums.begin(), sums.end(),
                                           [](const FileChecksum& checksum) { return checksum.error == ECANCELED; });
        if (cancelled) {
            dialogs_.Inform(kChecksumsCancelledText);
        } else {
            if (const std::string failures = ChecksumJob::FailuresMessage(sums); !failures.empty())
                dialogs_.Inform(failures);
            SaveChecksums(sums);
        }
    }
    return OpenResult::Opened;
}

void InventoryController::OpenRecord(SavedInventory saved)
{
    SetUp();
    mediumFolder_.clear();
    TakeOver(std::move(saved.volumeName), std::move(saved.rows));
    FillList();
}

std::string InventoryController::ChecksumFileName(const std::string& volumeName)
{
    std::string name = volumeName.empty() || volumeName == MediumScan::UnknownVolume ? "Prüfsummen" : volumeName;
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".sha256";
}

bool InventoryController::SaveChecksums(const std::vector<FileChecksum>& checksums)
{
    for (;;) {
        const std::optional<std::string> target = dialogs_.ChooseChecksumTarget(ChecksumFileName(VolumeName()));
        if (!target) {
            if (dialogs_.Ask(kDiscardChecksumsQuestion))
                return false;
            continue;
        }
        const SaveResult failed = WriteChecksumFile(*target, checksums);
        if (!failed)
            return true;
        dialogs_.Inform(failed->message);
    }
}

void InventoryController::SetUp()
{
    window_.CloseEditor();
    InventoryDocument::SetUpValues values = InventoryDocument::CurrentValues();
    values.clientWidth = window_.ClientWidth();
    values.clientHeight = window_.ClientHeight();
    inventory_.SetUp(values, notifier_);
    setUpDone_ = true;
    window_.ShowNewLayout();
}

void InventoryController::TakeOver(std::string volumeName, std::vector<InventoryRow> rows)
{
    inventory_.SetInventory(std::move(volumeName), std::move(rows));
    hasInventory_ = true;
    modified_ = false;
    window_.TitleChanged(inventory_.VolumeName());
}

void InventoryController::FillList()
{
    WorkOnList(kOpenTitle, kFillingText, [this](DeviceContext& screen, Notifier& notifier) {
        inventory_.FillList(screen, notifier);
    });
}

WorkWait& InventoryController::WaitFor(std::unique_ptr<WorkWait>& own, const std::string& title,
                                       const std::string& text, bool cancellable)
{
    if (openWait_) {
        openWait_->GoOn(text, cancellable);
        return *openWait_;
    }
    own = dialogs_.Wait(title, text, cancellable);
    return *own;
}

void InventoryController::WorkOnList(const std::string& title, const std::string& text,
                                     const std::function<void(DeviceContext&, Notifier&)>& work)
{
    window_.CloseEditor();
    const ScopedFlag busy(busy_);
    std::unique_ptr<WorkWait> own;
    WorkWait& wait = WaitFor(own, title, text, /*cancellable=*/false);
    // The device the columns are measured on has the window's size.
    const int width = std::max(1, window_.ClientWidth());
    const int height = std::max(1, window_.ClientHeight());
    window_.ListBusy(text);
    struct Ready {
        Window& window;
        ~Ready() { window.ListReady(); }
    } ready{window_};
    RunBeside(
        notifier_,
        [&](Notifier& notifier) {
            window_.MeasureOn(width, height, [&](DeviceContext& screen) {
                work(screen, notifier);
                // The first paint counts every page of the new list; counted
                // here, it finds them known.
                window_.CountScreenPages(screen);
            });
        },
        [&] { wait.Beat(); });
}

MediumScanResult InventoryController::Scan(const std::string& folder, bool keepFilePaths)
{
    std::unique_ptr<WorkWait> own;
    WorkWait& wait = WaitFor(own, kOpenTitle, MediumScanJob::ProgressText(0), /*cancellable=*/true);
    const std::unique_ptr<MediumScan> scan = MakeScan();
    scan->KeepFilePaths(keepFilePaths);
    return MediumScanJob(*scan).Run(folder, [&](std::uint32_t files) {
        wait.SetText(MediumScanJob::ProgressText(files));
        return wait.Beat();
    });
}

std::vector<FileChecksum> InventoryController::ReadChecksums(const MediumScanResult& scan)
{
    std::unique_ptr<WorkWait> own;
    WorkWait& wait =
        WaitFor(own, kOpenTitle, ChecksumJob::ProgressText({0, scan.rows.size(), 0, 0}), /*cancellable=*/true);
    return ChecksumJob(scan).Run([&](const ChecksumJob::Progress& now) {
        wait.SetText(ChecksumJob::ProgressText(now));
        return wait.Beat();
    });
}

// Commands -----------------------------------------------------------------------------

bool InventoryController::Save()
{
    window_.CloseEditor();
    const std::optional<std::string> target = dialogs_.ChooseSaveTarget();
    if (!target || target->empty())
        return false;
    // A workbook of 300 000 rows takes seconds: it is written beside the
    // window, which shows the wait text instead of the list it reads. The
    // save tells the user itself when a file cannot be written, through
    // RunBeside's notifier: the message comes on this thread once the wait
    // is over.
    int result = -1;
    {
        const ScopedFlag busy(busy_);
        std::unique_ptr<WorkWait> wait = dialogs_.Wait(kSaveTitle, kSavingText, /*cancellable=*/false);
        window_.ListBusy(kSavingText);
        struct Ready {
            Window& window;
            ~Ready() { window.ListReady(); }
        } ready{window_};
        RunBeside(
            notifier_, [&](Notifier& notifier) { result = inventory_.Save(*target, notifier); },
            [&] { wait->Beat(); });
    }
    if (result != 0)
        return false;
    modified_ = false;
    return true;
}

std::string InventoryController::SaveChangesQuestion(const std::string& title)
{
    return "Änderungen am Inventar '" + title + "' speichern?";
}

bool InventoryController::ConfirmClose()
{
    if (!modified_)
        return true;
    switch (dialogs_.AskSaveChanges(SaveChangesQuestion(inventory_.VolumeName()))) {
    case InventoryDialogs::SaveChoice::Discard:
        return true;
    case InventoryDialogs::SaveChoice::Save:
        return Save();
    case InventoryDialogs::SaveChoice::Cancel:
        break;
    }
    return false;
}

void InventoryController::SaveLayout()
{
    window_.CloseEditor();
    // The window stays the medium's: its caption and tab keep the volume
    // label, and the inventory is not what is saved here.
    if (const std::optional<std::string> path = dialogs_.ChooseLayoutTarget()) {
        if (const SaveResult failed = inventory_.Layout().SaveFile(*path, notifier_))
            dialogs_.Inform(failed->message);
    }
}

void InventoryController::Print()
{
    window_.CloseEditor();
    // Columns beyond the paper's edge would be missing from the printout
    // without a word.
    if (ColumnsWiderThanPaper(inventory_.Layout()) && dialogs_.Ask(kFitToPaperQuestion))
        WorkOnList("Drucken", "Die Spalten werden an das Papier angepasst ...",
                   [this](DeviceContext& screen, Notifier&) { inventory_.FitColumns(screen); });
    dialogs_.Print();
}

void InventoryController::CellEdited(int row, int column, const std::string& text)
{
    if (inventory_.TakeCellEdit(row, column, text))
        MarkModified();
}

void InventoryController::Classify()
{
    window_.CloseEditor();
    ClassificationAnswer answer = dialogs_.EditClassification(inventory_.Rows());
    if (!answer.accepted)
        return;
    modified_ = modified_ || answer.changed;
    WorkOnList("Geheimhaltungsgrad", kFillingText, [this, &answer](DeviceContext& screen, Notifier& notifier) {
        // What the dialog left (on a large medium most of a second of the
        // interface thread's time) is cleared away after the fill, on its
        // thread; at the same time it would only contend with the fill for
        // the memory allocator.
        struct Dispose {
            std::function<void()>& dispose;
            ~Dispose()
            {
                if (dispose)
                    dispose();
            }
        } dispose{answer.disposeBeside};
        inventory_.FillList(screen, notifier);
    });
}

void InventoryController::Compare()
{
    window_.CloseEditor();
    if (mediumFolder_.empty())
        return;
    ComparisonSources what;
    what.folder = mediumFolder_;
    what.inventoryFile = dialogs_.ChooseComparedInventory();
    if (what.inventoryFile.empty())
        return;
    if (dialogs_.Ask(kChecksumQuestion)) {
        what.checksumFile = dialogs_.ChooseChecksumFile();
        // Yes and then no file: the user has not said which comparison to
        // make.
        if (what.checksumFile.empty())
            return;
    }

    // The record and the medium are read beside the window, which keeps
    // turning; what the reading tells the user comes after it.
    const ScopedFlag busy(busy_);
    MediumComparisonJob::Progress counters;
    MediumComparisonJob::Result result;
    Failure checksumFailure;
    bool compared = false;
    {
        const std::unique_ptr<WorkWait> wait =
            dialogs_.Wait(kCompareTitle, MediumComparisonJob::ProgressText(counters), /*cancellable=*/true);
        RunBeside(
            notifier_,
            [&](Notifier& notifier) {
                SavedInventory record;
                if (MaterialImport::ImportMaterial(what.inventoryFile, record, notifier) != 0)
                    return;
                std::map<std::string, std::string> digests;
                const bool withContent = !what.checksumFile.empty();
                if (withContent) {
                    checksumFailure = ReadChecksumFile(what.checksumFile, digests);
                    if (checksumFailure)
                        return;
                }
                const std::unique_ptr<MediumScan> scan = MakeScan();
                result = MediumComparisonJob(*scan).Run(mediumFolder_, record, withContent ? &digests : nullptr,
                                                       &counters);
                compared = result.opened && !result.cancelled;
            },
            [&] {
                wait->SetText(MediumComparisonJob::ProgressText(counters));
                if (!wait->Beat())
                    counters.cancel.store(1);
            });
    }
    if (checksumFailure)
        dialogs_.Inform(*checksumFailure);
    if (!compared)
        return;
    what.when = Now();
    const InventoryComparison& comparison = result.comparison;
    ComparisonReport report;
    if (result.folderError != 0) {
        // Without the folder every recorded file would show as removed: the
        // headline says that nothing could be compared, and why.
        report.summary = std::string(kNotComparedHeadline) + ": der Ordner „" + mediumFolder_
                         + "“ ist nicht zu finden (" + FileErrorReason(result.folderError)
                         + "). Ist der Datenträger eingelegt?";
        report.report = std::string(kNotComparedHeadline) + "\n\nInventar: " + what.inventoryFile + "\nOrdner: "
                        + mediumFolder_ + "\n\n" + report.summary + "\n";
        dialogs_.ShowDifferences(report);
        return;
    }
    report.report = comparison.Report(what, result.unreadableFolders);
    report.summary = comparison.SummaryLine();
    report.same = comparison.Same() && result.unreadableFolders.empty();
    dialogs_.ShowDifferences(report);
}

int InventoryController::ExportMaterial(const std::string& fileName) const
{
    if (const SaveResult failed =
            MaterialExport::ExportMaterial(fileName, inventory_.VolumeName(), inventory_.Rows(), notifier_)) {
        notifier_.Inform(failed->message);
        return -1;
    }
    return 0;
}

} // namespace orvex
