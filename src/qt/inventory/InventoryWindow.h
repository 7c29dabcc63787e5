#pragma once

#include "inventory/InventoryController.h"
#include "inventory/InventoryDialogs.h"
#include "qt/pageview/CommandIds.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCloseEvent;
class QStackedLayout;

namespace orvex {

class Notifier;
class PageView;
class WaitPanel;

/// The window of one inventory: a page view showing the inventory's list,
/// and the commands of an open inventory (save, save the layout, print, the
/// classification dialog, the comparison, the four zooms), which it hands
/// to its InventoryController. The window only shows: the flows, their
/// questions and their threads are the controller's, their dialogs those of
/// the InventoryDialogs the window is made with (WindowDialogs unless told
/// otherwise).
///
/// A new window shows an empty page view and loads no layout. While a flow
/// works on the list beside the window, the window shows "Die Liste wird
/// aufgebaut ..." instead of the list (which belongs to the work's thread
/// until it is done), takes no command and cannot be closed.
class InventoryWindow : public QWidget, private InventoryController::Window {
public:
    // Command ids of the inventory window (menu 129, toolbar 128).
    static constexpr int kIdFileSaveAs = id::kFileSaveAs;
    static constexpr int kIdFilePrint = id::kFilePrint;
    static constexpr int kIdSetClassification = id::kSetClassification;
    static constexpr int kIdZoomWholePage = id::kZoomWholePage;
    static constexpr int kIdZoomPageWidth = id::kZoomPageWidth;
    static constexpr int kIdZoomIn = id::kZoomIn;
    static constexpr int kIdZoomOut = id::kZoomOut;
    static constexpr int kIdFileSaveLayoutAs = id::kFileSaveLayoutAs;
    static constexpr int kIdFileCompareInventory = id::kFileCompareInventory;

    /// Filters of the save dialog, in this order.
    static constexpr const char* kExcelFilter = "Microsoft Excel (*.xls)";
    static constexpr const char* kXlsxFilter = "Excel-Arbeitsmappe (*.xlsx)";
    static constexpr const char* kMaterialFilter = "Orvex-Materialexport (*.ome)";
    /// Filter of the checksum file's save dialog.
    static constexpr const char* kChecksumFilter = "Prüfsummen (*.sha256)";

    /// Makes the dialogs of `window`; the window holds them.
    using DialogsFactory = std::function<std::unique_ptr<InventoryDialogs>(InventoryWindow& window)>;

    /// The context's start directory is where the inventory's files are
    /// (see InventoryController). What the window and its flows tell the
    /// user goes to `notifier`, which outlives the window. `makeDialogs`
    /// empty: WindowDialogs without a printer.
    InventoryWindow(const ProgramContext& context, Notifier& notifier, const DialogsFactory& makeDialogs = {},
                    QWidget* parent = nullptr);
    /// The controller goes first: it writes the list settings of the list
    /// the page view still shows.
    ~InventoryWindow() override;

    InventoryController& Controller() { return *controller_; }
    const InventoryController& Controller() const { return *controller_; }
    /// The page view that shows the inventory's list.
    PageView& View() const { return *pageView_; }
    InventoryDialogs& Dialogs() const { return *dialogs_; }
    /// The notifier the window was made with.
    Notifier& UserNotifier() const { return notifier_; }

    /// Runs command `id` as its menu item does; false when the window does
    /// not handle it. While the controller is busy every command waits.
    bool OnCommand(int id);
    /// Whether the window handles command `id` and it can run now.
    bool IsCommandEnabled(int id) const;

    /// The window title: the volume label.
    std::string WindowTitle() const { return controller_->VolumeName(); }
    /// Called with the new title when a flow has set the volume label.
    void SetTitleListener(std::function<void(const std::string&)> listener) { titleListener_ = std::move(listener); }

    /// True while the window shows the wait text instead of its list.
    bool ShowsWaitText() const;

protected:
    /// Refused while the controller is busy: its work uses the window.
    void closeEvent(QCloseEvent* event) override;

private:
    // InventoryController::Window
    void CloseEditor() override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void MeasureOn(int width, int height, const std::function<void(DeviceContext&)>& work) const override;
    void CountScreenPages(DeviceContext& dc) override;
    void ShowNewLayout() override;
    void ListBusy(const std::string& text) override;
    void ListReady() override;
    void TitleChanged(const std::string& title) override;

    Notifier& notifier_;
    PageView* pageView_ = nullptr;
    WaitPanel* waitPanel_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    std::unique_ptr<InventoryDialogs> dialogs_;
    std::unique_ptr<InventoryController> controller_;
    std::function<void(const std::string&)> titleListener_;
};

} // namespace orvex
