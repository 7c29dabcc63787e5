#include "inventory/qt/COrvex_TallimarView.h"

#include "inventory/MaterialExport.h"
#include "inventory/qt/CDlgSetGGrad.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"
#include "list/view/widget/PageViewPrinting.h"
#include "platform/Notifier.h"
#include "platform/qt/QtDeviceContext.h"
#include "print/CPrintJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace orvex {

namespace {

// A scan that ends within this time shows only the wait cursor.
constexpr int kProgressDelayMs = 700;

std::optional<std::string> ChooseSaveTarget(QWidget* parent)
{
    const QString filter =
        QString::fromUtf8(COrvex_TallimarView::kExcelFilter) + ";;" + COrvex_TallimarView::kMaterialFilter;
    // No default suffix: only a name the user ends in ".xls" is a workbook.
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern unter"), QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

COrvex_TallimarView::COrvex_TallimarView(std::string startDirectory, QWidget* parent)
    : CScriptListView(parent), inventory_(std::move(startDirectory))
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
        CPrintJob::Print(&view.Printing(), /*showDialog=*/true, /*portrait=*/true);
    };
    // The footer goes on paper; the screen shows it as the layout has it.
    Printing().SetFooter(FooterOnPaper::Always);
    scanRunner_ = [this](const std::string& folder) { return ScanWithProgress(folder); };
}

COrvex_TallimarView::~COrvex_TallimarView()
{
    // A window that never loaded a layout has no column settings of its
    // own; writing would only replace the user's last ones.
    if (setUpDone_)
        inventory_.Close();
    // The page view must not outlive its hold on the inventory's layout,
    // which is destroyed before the page view's own destructor runs.
    SetDocument(nullptr);
}

// The inventory ----------------------------------------------------------------

COrvex_TallimarView::OpenResult COrvex_TallimarView::OpenFolder(const std::string& folder)
{
    scanRequested_ = true;
    InitialSetUp();
    MediumScanResult result = scanRunner_(folder);
    if (!result.opened)
        return OpenResult::NotOpened;
    // A partial inventory would look like a complete one on paper.
    if (result.cancelled)
        return OpenResult::Cancelled;
    const std::string unreadable = MediumScan::UnreadableFoldersMessage(result);
    SetInventory(std::move(result.volumeName), std::move(result.rows));
    FillList();
    if (!unreadable.empty())
        CurrentNotifier().Inform(unreadable);
    return OpenResult::Opened;
}

void COrvex_TallimarView::InitialSetUp()
{
    if (!scanRequested_)
        return;
    CloseEditor();
    InventoryDocument::SetUpValues values = InventoryDocument::CurrentValues();
    values.clientWidth = ClientWidth();
    values.clientHeight = ClientHeight();
    inventory_.SetUp(values);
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
    CloseEditor();
    // Measuring a large medium takes a moment, even on every core.
    const WaitCursor waitCursor;
    // The device the columns are measured on: an image of the window's
    // size stands in for the window itself.
    QImage screen(std::max(1, ClientWidth()), std::max(1, ClientHeight()), QImage::Format_RGB32);
    {
        QPainter painter(&screen);
        QtDeviceContext dc(painter);
        inventory_.FillList(dc);
    }
    viewport()->update();
}

MediumScanResult COrvex_TallimarView::ScanWithProgress(const std::string& folder)
{
    const WaitCursor waitCursor;
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> counter{0};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    MediumScanResult result;
    std::exception_ptr failure;

    // The scan runs beside the window so that the progress dialog can show
    // the count and take a cancel; the window waits for it either way.
    std::thread worker([&] {
        try {
            result = MediumScan().Scan(folder, &cancel, &counter);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });

    QProgressDialog progress(QStringLiteral("Der Datenträger wird gelesen ..."), QStringLiteral("Abbrechen"), 0, 0,
                             this);
    progress.setWindowTitle(QStringLiteral("Laufwerk öffnen"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.hide();
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, std::chrono::milliseconds(30), [&] { return done; }))
                break;
        }
        if (!progress.isVisible() && elapsed.elapsed() >= kProgressDelayMs)
            progress.show();
        if (progress.isVisible()) {
            const std::uint32_t files = counter.load();
            progress.setLabelText(files == 1 ? QStringLiteral("Der Datenträger wird gelesen ...\n1 Datei gefunden")
                                             : QStringLiteral("Der Datenträger wird gelesen ...\n%1 Dateien gefunden")
                                                   .arg(files));
            // While the dialog shows, it takes every input (it is modal).
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (progress.wasCanceled())
                cancel.store(1);
        } else {
            // Before it shows, nothing may reach the windows: the user must
            // not close this one while its scan runs.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

// Commands -------------------------------------------------------------------------

bool COrvex_TallimarView::OnCommand(int id)
{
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
    inventory_.Save(*target);
}

void COrvex_TallimarView::OnFileSaveLayoutAs()
{
    CloseEditor();
    // The window stays the medium's: its caption and tab keep the volume
    // label, and the inventory is not what is saved here.
    if (const std::optional<std::string> path = AskLayoutFile())
        Document().SaveFile(*path);
}

void COrvex_TallimarView::OnFilePrint()
{
    CloseEditor();
    if (printRunner_)
        printRunner_(*this);
}

void COrvex_TallimarView::OnSetClassification()
{
    CloseEditor();
    CDlgSetGGrad dialog(inventory_.Rows(), this);
    if (dialogRunner_(dialog) != QDialog::Accepted)
        return;
    FillList();
    viewport()->update();
}

int COrvex_TallimarView::ExportMaterial(const std::string& fileName) const
{
    return MaterialExport::ExportMaterial(fileName, inventory_.VolumeName(), inventory_.Rows());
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
        PaintClient(painter);
    }
    QPainter window(viewport());
    window.drawImage(0, 0, buffer);
}

} // namespace orvex
