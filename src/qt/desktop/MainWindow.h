#pragma once

#include "inventory/InventoryOpener.h"
#include "qt/desktop/DocumentView.h"
#include "qt/desktop/FileDialogs.h"
#include "qt/desktop/LockKeys.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace orvex {
class Notifier;
class PrinterSettings;
class VolumeQuery;
} // namespace orvex

namespace orvex::app {

class AboutDialog;
class DocumentWindow;
class DocumentTabBar;

/// The main window: menus, toolbar 128, status bar, the tab bar and the
/// document area with one document window per opened medium.
///
/// Every command is one QAction carrying its command id. The shell handles
/// its own commands (open drive, printer set-up, About, exit, toolbar and
/// status bar, new window, close and window arrangement); every other
/// command goes to the active document window's view, and is enabled only
/// while that view says so. Menu menu::kFrame is shown while no document
/// window is open, menu::kDocument otherwise.
///
/// The caption names the active document ("Orvex - Tallimar - MEDIUM", the
/// title in brackets while the window is maximised), whatever arranged the
/// windows. The "Fenster" menu lists the open windows below its commands.
///
/// The folder choice, the About box and the lock key state go through
/// replaceable functions so that tests need no person.
class MainWindow : public QMainWindow, private InventoryOpener::Host {
public:
    /// Asks for the folder to read (empty for cancel) and whether its
    /// files' checksums are wanted.
    using FolderChooser = std::function<FolderChoice(QWidget* parent)>;
    /// Asks for the material export "Inventar öffnen" reads; empty for
    /// cancel.
    using InventoryChooser = std::function<std::string(QWidget* parent)>;
    /// Shows the About box modally.
    using AboutRunner = std::function<void(AboutDialog& dialog)>;
    /// Reads the lock keys for the status bar.
    using LockKeyReader = std::function<LockKeyState()>;

    /// Title of the folder choice.
    static constexpr const char* kChooseFolderTitle = FileDialogs::kChooseFolderTitle;
    /// Least width of the status bar's message pane; it grows with the window.
    static constexpr int kMessagePaneWidth = 300;

    /// `views` makes the view of each new document window; `printer` is
    /// the application's printer settings; `volumes` answers the drive
    /// question; `notifier` (the desktop's message boxes) is the one the
    /// window tells the user through.
    MainWindow(DocumentViewFactory views, PrinterSettings& printer, VolumeQuery& volumes, Notifier& notifier,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Commands ------------------------------------------------------------

    /// Runs command `id` as its menu item, button or keys do. False when
    /// nobody handles it or it is disabled.
    bool RunCommand(int id);
    /// The action of command `id`, or null.
    QAction* Action(int id) const;
    /// Brings the enabled and checked states of every command up to date
    /// (also done on activation, after each command and on a timer).
    void UpdateCommandStates();

    /// "Laufwerk öffnen" (InventoryOpener::OpenDrive): folder choice, drive
    /// question, a new maximised document window that reads the folder.
    /// Returns the window, or null when nothing was opened.
    DocumentWindow* OpenDrive();
    /// "Inventar öffnen" (InventoryOpener::OpenRecord): the choice of a
    /// material export, read beside the window (the wait cursor, a progress
    /// dialog when it takes long), then a new maximised document window with
    /// that inventory. A file that is no
    /// whole material export has been told to the user and opens nothing.
    /// Returns the window, or null.
    DocumentWindow* OpenInventory();
    /// A new document window with an empty view (Ctrl+N), numbered with
    /// the lowest number no open empty window has ("Unbenannt 1").
    DocumentWindow* NewDocumentWindow();
    /// "Überlappend": the windows that are not minimised, in their stacking
    /// order, each a title bar further down and right, as large as the area
    /// allows while most of each stays in view; the active one in front.
    void CascadeWindows();

    // State ---------------------------------------------------------------

    QMdiArea& DocumentArea() const { return *area_; }
    DocumentTabBar& TabBar() const { return *tabBar_; }
    QToolBar& ToolBar() const { return *toolBar_; }
    /// The status bar's message pane.
    QLabel& MessagePane() const { return *messagePane_; }
    /// The indicator panes "UF", "NUM" and "RF", in this order.
    const std::vector<QLabel*>& Indicators() const { return indicators_; }
    /// The active document window, or null.
    DocumentWindow* ActiveChild() const;
    /// The document windows in the order they were opened.
    std::vector<DocumentWindow*> Children() const;
    /// menu::kFrame or menu::kDocument: the menu shown now.
    int MenuShown() const { return menuShown_; }
    /// Top-level menus of menu::kFrame and menu::kDocument.
    const std::vector<QMenu*>& Menus(int menuId) const;
    /// The "Fenster" menu of menu::kDocument.
    QMenu& WindowMenu() const { return *windowMenu_; }
    /// The caption for the present state: the application's title, then
    /// the active document's.
    QString Caption() const;
    /// The folder choice and the save dialogs of the document windows.
    FileDialogs& Dialogs() { return dialogs_; }

    // Seams ---------------------------------------------------------------

    void SetFolderChooser(FolderChooser chooser) { folderChooser_ = std::move(chooser); }
    void SetInventoryChooser(InventoryChooser chooser) { inventoryChooser_ = std::move(chooser); }
    void SetAboutRunner(AboutRunner runner) { aboutRunner_ = std::move(runner); }
    void SetLockKeyReader(LockKeyReader reader) { lockKeyReader_ = std::move(reader); }
    /// Reads the lock keys now and shows them.
    void UpdateIndicators();

protected:
    bool event(QEvent* event) override;
    /// Leaving a toolbar button puts "Bereit" back into the message pane.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(int id);
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ShowMenu(int menuId);
    void OnActivated();
    DocumentWindow* AddChild(bool maximised, const QString& untitledName = QString());
    void ShowAbout();
    void ArrangeIcons();
    void UpdateCaption();
    void FillWindowList();
    bool IsShellCommand(int id) const;
    void SetMessage(const QString& text);

    // InventoryOpener::Host
    FolderChoice ChooseFolder() override;
    std::string ChooseRecord() override;
    bool Ask(const std::string& question) override;
    std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string& text, bool cancellable) override;
    bool ShowMedium(const std::string& folder, bool checksums) override;
    bool ShowRecord(const std::string& file, SavedInventory saved) override;

    DocumentViewFactory views_;
    PrinterSettings& printer_;
    Notifier& notifier_;
    InventoryOpener opener_;
    /// The window the last open flow showed its inventory in; null when
    /// none.
    DocumentWindow* opened_ = nullptr;

    QMdiArea* area_ = nullptr;
    DocumentTabBar* tabBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    std::vector<QLabel*> indicators_;
    std::map<int, QAction*> actions_;
    std::map<int, std::vector<QMenu*>> menus_;
    QMenu* windowMenu_ = nullptr;
    std::vector<QAction*> windowList_; // the entries below the window commands
    QActionGroup* windowGroup_ = nullptr;
    bool settingCaption_ = false;
    FileDialogs dialogs_;
    int menuShown_ = 0;
    QTimer idleTimer_;

    FolderChooser folderChooser_;
    InventoryChooser inventoryChooser_;
    AboutRunner aboutRunner_;
    LockKeyReader lockKeyReader_;
};

} // namespace orvex::app
