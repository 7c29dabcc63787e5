#include "qt/inventory/COrvex_TallimarView.h"

#include "inventory/InventoryComparison.h"
#include "inventory/ChecksumJob.h"
#include "inventory/MaterialExport.h"
#include "inventory/MediumComparisonJob.h"
#include "inventory/MediumScanJob.h"
#include "qt/inventory/CDifferencesWindow.h"
#include "qt/inventory/CDlgSetGGrad.h"
#include "qt/inventory/CSortListCtrl.h"
#include "qt/inventory/WorkProgress.h"
#include "list/settings/Papersettings.h"
#include "list/view/ColumnFitting.h"
#include "list/view/PageViewGeometry.h"
#include "list/view/Pagination.h"
#include "qt/pageview/PageViewPrinting.h"
#include "platform/BackgroundWork.h"
#include "platform/Notifier.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/CPrintJob.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace orvex {

namespace {

const QString kOpenTitle = QStringLiteral("Laufwerk öffnen");
// The grey around the pages of the page view.
const QColor kFillingBackground(200, 200, 200);

std::optional<std::string> ChooseSaveTarget(QWidget* parent)
{
    const QString filter =
        QString::fromUtf8(COrvex_TallimarView::kExcelFilter) + ";;" + COrvex_TallimarView::kXlsxFilter + ";;"
        + COrvex_TallimarView::kMaterialFilter;
    // No default suffix: only a name the user ends in ".xls" is a workbook.
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern unter"), QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::string ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter).toStdString();
}

std::optional<std::string> ChooseChecksumTarget(QWidget* parent, const std::string& proposedName)
{
    QFileDialog dialog(parent, QStringLiteral("Prüfsummen speichern unter"), QString::fromStdString(proposedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QString::fromUtf8(COrvex_TallimarView::kChecksumFilter), QStringLiteral("Alle Dateien (*)")});
    dialog.setDefaultSuffix(QStringLiteral("sha256"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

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

} // namespace

COrvex_TallimarView::COrvex_TallimarView(std::string startDirectory, Notifier& notifier, QWidget* parent)
    : CScriptListView(notifier, parent), inventory_(std::move(startDirectory))
{
    // The inventory's layout gets the page view's initial scale before it
    // is shown.
    ScriptList& layout = inventory_.Layout();
    Papersettings settings;
    layout.GetPageSettings(settings);
    ApplyInitialScale(settings);
    layout.SetPageSettings(settings);
    SetDocument(&layout);

    saveTargetChooser_ = ChooseSaveTarget;
    dialogRunner_ = [](CDlgSetGGrad& dialog) { return dialog.exec(); };
    printRunner_ = [](COrvex_TallimarView& view) {
        CPrintJob::Print(&view.Printing(), /*showDialog=*/true, /*portrait=*/true, view.UserNotifier());
    };
    // The footer goes on paper; the screen shows it as the layout has it.
    Printing().SetFooter(FooterOnPaper::Always);
    scanRunner_ = [this](const std::string& folder) { return ScanWithProgress(folder); };
    compareSourcesChooser_ = MakeCompareSourcesChooser(
        [](QWidget* parent) {
            return ChooseOpenFile(parent, QStringLiteral("Inventar zum Vergleich wählen"),
                                  QString::fromUtf8(kMaterialFilter) + QStringLiteral(";;Alle Dateien (*)"));
        },
        [](QWidget* parent) {
            return ChooseOpenFile(parent, QStringLiteral("Prüfsummendatei wählen"),
                                  QStringLiteral("Prüfsummendatei (*.sha256 *.txt);;Alle Dateien (*)"));
        },
        UserNotifier());
    differencesShower_ = [](CDifferencesWindow* window) { window->show(); };
    checksumRunner_ = [this](const MediumScanResult& scan) { return ChecksumsWithProgress(scan); };
    checksumTargetChooser_ = ChooseChecksumTarget;
}

COrvex_TallimarView::CompareSourcesChooser COrvex_TallimarView::MakeCompareSourcesChooser(FileChooser inventory,
                                                                                        FileChooser checksums,
                                                                                        Notifier& notifier)
{
    return [inventory = std::move(inventory), checksums = std::move(checksums), &notifier](
               QWidget* parent) -> std::optional<CompareSources> {
        CompareSources sources;
        sources.inventoryFile = inventory ? inventory(parent) : std::string();
        if (sources.inventoryFile.empty())
            return std::nullopt;
        if (notifier.Ask(kChecksumQuestion)) {
            sources.checksumFile = checksums ? checksums(parent) : std::string();
            // Yes and then no file: the user has not said which comparison
            // to make.
            if (sources.checksumFile.empty())
                return std::nullopt;
        }
        return sources;
    };
}

COrvex_TallimarView::~COrvex_TallimarView()
{
    // A window that never loaded a layout has no column settings of its
    // own; writing would only replace the user's last ones.
    if (setUpDone_) {
        if (const SaveResult failed = inventory_.Close())
            UserNotifier().Inform(failed->message);
    }
    // The page view must not outlive its hold on the inventory's layout,
    // which is destroyed before the page view's own destructor runs.
    SetDocument(nullptr);
}

// The inventory ----------------------------------------------------------------

COrvex_TallimarView::OpenResult COrvex_TallimarView::OpenFolder(const std::string& folder, bool checksums)
{
    scanRequested_ = true;
    checksumsRequested_ = checksums;
    InitialSetUp();
    const ScopedFlag busy(busy_);
    // One progress for the whole wait: the scan's dialog goes on showing
    // while the list is filled.
    std::optional<WorkProgress> progress;
    progress.emplace(this, kOpenTitle, QString::fromStdString(MediumScanJob::ProgressText(0)), /*cancellable=*/true);
    openProgress_ = &*progress;
    struct Forget {
        WorkProgress*& progress;
        ~Forget() { progress = nullptr; }
    } forget{openProgress_};
    MediumScanResult result = scanRunner_(folder);
    if (!result.opened)
        return OpenResult::NotOpened;
    // A partial inventory would look like a complete one on paper.
    if (result.cancelled)
        return OpenResult::Cancelled;
    std::vector<FileChecksum> sums;
    if (checksums)
        sums = checksumRunner_(result);
    const std::string unreadable = MediumScan::UnreadableFoldersMessage(result);
    mediumFolder_ = folder;
    SetInventory(std::move(result.volumeName), std::move(result.rows));
    FillList();
    // The messages and the save dialog come once the wait is over and the
    // list shows.
    openProgress_ = nullptr;
    progress.reset();
    if (!unreadable.empty())
        UserNotifier().Inform(unreadable);
    if (checksums) {
        const bool cancelled = std::any_of(sums.begin(), sums.end(),
                                           [](const FileChecksum& checksum) { return checksum.error == ECANCELED; });
        if (cancelled) {
            UserNotifier().Inform(kChecksumsCancelledText);
        } else {
            if (const std::string failures = ChecksumJob::FailuresMessage(sums); !failures.empty())
                UserNotifier().Inform(failures);
            SaveChecksums(sums);
        }
    }
    return OpenResult::Opened;
}

void COrvex_TallimarView::OpenInventory(SavedInventory saved)
{
    scanRequested_ = true;
    InitialSetUp();
    mediumFolder_.clear();
    SetInventory(std::move(saved.volumeName), std::move(saved.rows));
    FillList();
}

std::string COrvex_TallimarView::ChecksumFileName(const std::string& volumeName)
{
    std::string name = volumeName.empty() || volumeName == MediumScan::UnknownVolume ? "Prüfsummen" : volumeName;
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".sha256";
}

bool COrvex_TallimarView::SaveChecksums(const std::vector<FileChecksum>& checksums)
{
    for (;;) {
        const std::optional<std::string> target = checksumTargetChooser_(this, ChecksumFileName(VolumeName()));
        if (!target) {
            if (UserNotifier().Ask(kDiscardChecksumsQuestion))
                return false;
            continue;
        }
        const SaveResult failed = WriteChecksumFile(*target, checksums);
        if (!failed)
            return true;
        UserNotifier().Inform(failed->message);
    }
}

void COrvex_TallimarView::InitialSetUp()
{
    if (!scanRequested_)
        return;
    CloseEditor();
    InventoryDocument::SetUpValues values = InventoryDocument::CurrentValues();
    values.clientWidth = ClientWidth();
    values.clientHeight = ClientHeight();
    inventory_.SetUp(values, UserNotifier());
    setUpDone_ = true;
    // The layout was loaded anew: scroll position and marks start afresh,
    // and a new inventory shows its first page from the top.
    SetDocument(&inventory_.Layout());
    ZoomPageWidth();
    SetScrollPosition(0, 0);
}

void COrvex_TallimarView::SetInventory(std::string volumeName, std::vector<InventoryRow> rows)
{
    inventory_.SetInventory(std::move(volumeName), std::move(rows));
    const QString title = QString::fromStdString(inventory_.VolumeName());
    setWindowTitle(title);
    if (titleListener_)
        titleListener_(inventory_.VolumeName());
}

void COrvex_TallimarView::FillList()
{
    WorkOnList(kOpenTitle, QString::fromUtf8(kFillingText), [this](DeviceContext& screen, Notifier& notifier) { inventory_.FillList(screen, notifier); });
}

void COrvex_TallimarView::WorkOnList(const QString& title, const QString& text,
                                     const std::function<void(DeviceContext&, Notifier&)>& work)
{
    CloseEditor();
    const ScopedFlag busy(busy_);
    std::optional<WorkProgress> own;
    WorkProgress* progress = openProgress_;
    if (progress)
        progress->GoOn(text, /*cancellable=*/false);
    else
        progress = &own.emplace(this, title, text, /*cancellable=*/false);
    // The device the columns are measured on: an image of the window's
    // size stands in for the window itself.
    const int width = std::max(1, ClientWidth());
    const int height = std::max(1, ClientHeight());
    ScriptList& layout = inventory_.Layout();
    {
        const ScopedFlag filling(filling_);
        workText_ = text;
        viewport()->update();
        RunBeside(
            UserNotifier(),
            [&](Notifier& notifier) {
                QImage screen(width, height, QImage::Format_RGB32);
                QPainter painter(&screen);
                QtDeviceContext dc(painter);
                work(dc, notifier);
                // The first paint counts every page of the new list; counted
                // here, it finds them known.
                CountPages(layout, dc);
            },
            [&] { progress->Beat(); });
    }
    viewport()->update();
}

MediumScanResult COrvex_TallimarView::ScanWithProgress(const std::string& folder)
{
    const ScopedFlag busy(busy_);
    std::optional<WorkProgress> own;
    WorkProgress* progress = openProgress_;
    if (!progress)
        progress = &own.emplace(this, kOpenTitle, QString::fromStdString(MediumScanJob::ProgressText(0)),
                                /*cancellable=*/true);
    MediumScan scan;
    scan.KeepFilePaths(checksumsRequested_);
    return MediumScanJob(scan).Run(folder, [&](std::uint32_t files) {
        progress->SetText(QString::fromStdString(MediumScanJob::ProgressText(files)));
        return progress->Beat();
    });
}

std::vector<FileChecksum> COrvex_TallimarView::ChecksumsWithProgress(const MediumScanResult& scan)
{
    const ScopedFlag busy(busy_);
    std::optional<WorkProgress> own;
    WorkProgress* progress = openProgress_;
    const QString text = QString::fromStdString(ChecksumJob::ProgressText({0, scan.rows.size(), 0, 0}));
    if (progress)
        progress->GoOn(text, /*cancellable=*/true);
    else
        progress = &own.emplace(this, kOpenTitle, text, /*cancellable=*/true);
    return ChecksumJob(scan).Run([&](const ChecksumJob::Progress& now) {
        progress->SetText(QString::fromStdString(ChecksumJob::ProgressText(now)));
        return progress->Beat();
    });
}

// Commands -------------------------------------------------------------------------

bool COrvex_TallimarView::OnCommand(int id)
{
    // The window's work uses the list; the frame's commands wait for it.
    if (busy_)
        return true;
    switch (id) {
    case kIdFileSaveAs:
        OnFileSaveAs();
        return true;
    case kIdFileSaveLayoutAs:
        OnFileSaveLayoutAs();
        return true;
    case kIdFilePrint:
        OnFilePrint();
        return true;
    case kIdSetClassification:
        OnSetClassification();
        return true;
    case kIdFileCompareInventory:
        OnCompareWithInventory();
        return true;
    case kIdZoomWholePage:
        ZoomWholePage();
        return true;
    case kIdZoomPageWidth:
        ZoomPageWidth();
        return true;
    case kIdZoomIn:
        ZoomIn();
        return true;
    case kIdZoomOut:
        ZoomOut();
        return true;
    default:
        return CScriptListView::OnCommand(id);
    }
}

bool COrvex_TallimarView::IsCommandEnabled(int id) const
{
    if (busy_)
        return false;
    switch (id) {
    case kIdFileSaveAs:
    case kIdFileSaveLayoutAs:
    case kIdFilePrint:
    case kIdSetClassification:
    case kIdZoomWholePage:
    case kIdZoomPageWidth:
    case kIdZoomIn:
    case kIdZoomOut:
        return !IsPrinting();
    case kIdFileCompareInventory:
        return !IsPrinting() && !mediumFolder_.empty();
    default:
        return CScriptListView::IsCommandEnabled(id);
    }
}

void COrvex_TallimarView::OnFileSaveAs()
{
    CloseEditor();
    const std::optional<std::string> target = saveTargetChooser_ ? saveTargetChooser_(this) : std::nullopt;
    if (!target || target->empty())
        return;
    // The save tells the user itself when a file cannot be written.
    inventory_.Save(*target, UserNotifier());
}

void COrvex_TallimarView::OnFileSaveLayoutAs()
{
    CloseEditor();
    // The window stays the medium's: its caption and tab keep the volume
    // label, and the inventory is not what is saved here.
    if (const std::optional<std::string> path = AskLayoutFile()) {
        if (const SaveResult failed = Document().SaveFile(*path, UserNotifier()))
            UserNotifier().Inform(failed->message);
    }
}

void COrvex_TallimarView::OnFilePrint()
{
    CloseEditor();
    // Columns beyond the paper's edge would be missing from the printout
    // without a word.
    if (ColumnsWiderThanPaper(inventory_.Layout()) && UserNotifier().Ask(kFitToPaperQuestion))
        WorkOnList(QStringLiteral("Drucken"), QStringLiteral("Die Spalten werden an das Papier angepasst ..."),
                   [this](DeviceContext& screen, Notifier&) { inventory_.FitColumns(screen); });
    if (printRunner_)
        printRunner_(*this);
}

void COrvex_TallimarView::OnSetClassification()
{
    CloseEditor();
    CDlgSetGGrad dialog(inventory_.Rows(), UserNotifier(), this);
    if (dialogRunner_(dialog) != QDialog::Accepted)
        return;
    // The dialog's file list holds an item for every file; deleting them
    // takes the interface thread most of a second on a large medium. Taken
    // out of the list they belong to no view, and the fill's thread deletes
    // them after the list is done (at the same time it would only contend
    // with the fill, and with this thread, for the memory allocator).
    QList<QTreeWidgetItem*> items = dialog.FileList().invisibleRootItem()->takeChildren();
    WorkOnList(QStringLiteral("Geheimhaltungsgrad"), QString::fromUtf8(kFillingText),
               [this, &items](DeviceContext& screen, Notifier& notifier) {
                   struct Dispose {
                       QList<QTreeWidgetItem*>& items;
                       ~Dispose() { qDeleteAll(items); }
                   } dispose{items};
                   inventory_.FillList(screen, notifier);
               });
}

void COrvex_TallimarView::OnCompareWithInventory()
{
    CloseEditor();
    if (mediumFolder_.empty())
        return;
    const std::optional<CompareSources> sources = compareSourcesChooser_ ? compareSourcesChooser_(this) : std::nullopt;
    if (!sources || sources->inventoryFile.empty())
        return;

    // The record and the medium are read beside the window, which keeps
    // repainting; what the reading tells the user comes after it.
    const ScopedFlag busy(busy_);
    MediumComparisonJob::Progress counters;
    MediumComparisonJob::Result result;
    bool compared = false;
    {
        WorkProgress progress(this, QStringLiteral("Mit Inventar vergleichen"),
                              QString::fromStdString(MediumComparisonJob::ProgressText(counters)),
                              /*cancellable=*/true);
        RunBeside(
            UserNotifier(),
            [&](Notifier& notifier) {
                SavedInventory record;
                if (MaterialImport::ImportMaterial(sources->inventoryFile, record, notifier) != 0)
                    return;
                std::map<std::string, std::string> digests;
                const bool withContent = !sources->checksumFile.empty();
                if (withContent) {
                    if (const Failure failure = ReadChecksumFile(sources->checksumFile, digests)) {
                        notifier.Inform(*failure);
                        return;
                    }
                }
                MediumScan scan;
                result = MediumComparisonJob(scan).Run(mediumFolder_, record, withContent ? &digests : nullptr,
                                                       &counters);
                compared = result.opened && !result.cancelled;
            },
            [&] {
                progress.SetText(QString::fromStdString(MediumComparisonJob::ProgressText(counters)));
                if (!progress.Beat())
                    counters.cancel.store(1);
            });
    }
    if (!compared)
        return;
    ComparisonSources what;
    what.folder = mediumFolder_;
    what.inventoryFile = sources->inventoryFile;
    what.checksumFile = sources->checksumFile;
    what.when = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
    const InventoryComparison& comparison = result.comparison;
    auto* window = new CDifferencesWindow(comparison.Report(what, result.unreadableFolders),
                                          comparison.SummaryLine(), comparison.Same() && result.unreadableFolders.empty(),
                                          UserNotifier(), this->window());
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (differencesShower_)
        differencesShower_(window);
}

int COrvex_TallimarView::ExportMaterial(const std::string& fileName) const
{
    if (const SaveResult failed = MaterialExport::ExportMaterial(fileName, inventory_.VolumeName(), inventory_.Rows(), UserNotifier())) {
        UserNotifier().Inform(failed->message);
        return -1;
    }
    return 0;
}

void COrvex_TallimarView::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    CScriptListView::closeEvent(event);
}

// Drawing ------------------------------------------------------------------------------

void COrvex_TallimarView::paintEvent(QPaintEvent*)
{
    // While a job prints, the page view leaves the screen as it is.
    if (IsPrinting() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    QImage buffer(viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&buffer);
        if (filling_) {
            // The list belongs to the fill's thread until it is done.
            painter.fillRect(buffer.rect(), kFillingBackground);
            painter.setPen(Qt::black);
            painter.setFont(font());
            // Above the middle, where the progress dialog does not hide it.
            QRect upper = buffer.rect();
            upper.setHeight(buffer.height() * 2 / 3);
            painter.drawText(upper, Qt::AlignCenter, workText_);
        } else {
            PaintClient(painter);
        }
    }
    QPainter window(viewport());
    window.drawImage(0, 0, buffer);
}

} // namespace orvex
