#include "qt/desktop/CMainFrame.h"

#include "qt/desktop/CAboutDlg.h"
#include "qt/desktop/CChildFrame.h"
#include "qt/desktop/CMdiTabBar.h"
#include "qt/desktop/ShellCommands.h"
#include "qt/desktop/ToolbarIcons.h"
#include "inventory/DriveQuestion.h"
#include "inventory/MaterialImport.h"
#include "qt/inventory/WorkProgress.h"
#include "platform/BackgroundWork.h"
#include "platform/Notifier.h"
#include "qt/print/CPrinterSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace orvex::app {

namespace {

constexpr int kSeparator = 0;

struct MenuSpec {
    const char* title;
    std::vector<int> items; // kSeparator between groups
};

// Menu 128 while no document window is open, menu 129 otherwise.
const std::vector<MenuSpec> kMenu128 = {
    {"&Datei", {id::kFileOpen, id::kFileOpenInventory, kSeparator, id::kFilePrintSetup, kSeparator, id::kAppExit}},
    {"&Ansicht", {id::kViewToolbar, id::kViewStatusBar}},
    {"&Hilfe", {id::kAppAbout}},
};
const std::vector<MenuSpec> kMenu129 = {
    {"&Datei",
     {id::kFileOpen, id::kFileOpenInventory, id::kFileCompareInventory, id::kFileSaveAs, id::kFileSaveLayoutAs,
      kSeparator, id::kFilePrint, id::kFilePrintSetup,
      kSeparator, id::kFileClose, kSeparator, id::kAppExit}},
    {"&Bearbeiten", {id::kSetClassification}},
    {"&Ansicht", {id::kViewToolbar, id::kViewStatusBar}},
    {"&Fenster", {id::kWindowCascade, id::kWindowTile, id::kWindowArrange}},
    {"&Hilfe", {id::kAppAbout}},
};

// Toolbar 128, left to right.
const int kToolBar[] = {id::kFileOpen,      id::kFileSaveAs,     id::kSetClassification, kSeparator, id::kFilePrint,
                        kSeparator,         id::kZoomWholePage,  id::kZoomPageWidth,     id::kZoomIn,  id::kZoomOut};

// Accelerator table 128.
struct Accelerator {
    int id;
    std::vector<QKeySequence> keys;
};
const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> table = {
        {id::kFileNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {id::kFileOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        // The keys of the menu item that shows them: "Speichern...\tStrg+S".
        {id::kFileSaveAs, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {id::kFilePrint, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {id::kEditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {id::kEditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {id::kEditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {id::kEditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {id::kNextPane, {QKeySequence(Qt::Key_F6)}},
        {id::kPrevPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
    };
    return table;
}

// Commands the view of the active window carries.
const int kViewCommands[] = {id::kFileSave,          id::kFileSaveAs,     id::kFileSaveLayoutAs, id::kFilePrint,
                             id::kSetClassification, id::kZoomWholePage,  id::kZoomPageWidth,
                             id::kZoomIn,            id::kZoomOut,        id::kFileCompareInventory};

// Commands with no handler anywhere: their keys do nothing.
bool HasNoHandler(int command)
{
    return command == id::kEditUndo || command == id::kEditCut || command == id::kEditCopy ||
           command == id::kEditPaste || command == id::kNextPane || command == id::kPrevPane;
}

// The window list of the "Fenster" menu: "&1 " before the first nine
// titles, as the keys to reach them; an "&" in a title is no mnemonic.
QString WindowListText(int index, const QString& title)
{
    const QString text = QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("%1%2 %3").arg(index < 9 ? QStringLiteral("&") : QString()).arg(index + 1).arg(text);
}

} // namespace

CMainFrame::CMainFrame(DocumentViewFactory views, CPrinterSettings& printer, VolumeQuery& volumes, Notifier& notifier,
                       QWidget* parent)
    : QMainWindow(parent), views_(std::move(views)), printer_(printer), volumes_(volumes), notifier_(notifier),
      folderChooser_([this](QWidget* owner) { return dialogs_.ChooseFolder(owner); }),
      inventoryChooser_([this](QWidget* owner) { return dialogs_.ChooseInventory(owner); }),
      aboutRunner_([](CAboutDlg& dialog) { dialog.exec(); }), lockKeyReader_(MakeLockKeyReader(XServerIndicators()))
{
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(ApplicationIcon());

    area_ = new QMdiArea;
    area_->setBackground(QColor(128, 128, 128));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabBar_ = new CMdiTabBar(*area_);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar_);
    layout->addWidget(area_, 1);
    setCentralWidget(central);

    BuildActions();
    BuildToolBar();
    BuildStatusBar();
    BuildMenus();
    ShowMenu(menu::kFrame);

    connect(area_, &QMdiArea::subWindowActivated, this, [this] { OnActivated(); });
    // What the framework's idle handling does: command states, indicators.
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        UpdateCommandStates();
        UpdateIndicators();
    });
    idleTimer_.start(CMdiTabBar::kRefreshMs);
    resize(1024, 768);
    UpdateCommandStates();
    UpdateIndicators();
}

CMainFrame::~CMainFrame()
{
    // The document area outlives this part of the frame by a little while
    // the widgets below are torn down; what it signals then must not reach
    // a frame that is gone.
    idleTimer_.stop();
    disconnect(area_, nullptr, this, nullptr);
    for (QMdiSubWindow* window : area_->subWindowList())
        disconnect(window, nullptr, this, nullptr);
}

QAction* CMainFrame::MakeAction(int command)
{
    const CommandText& text = CommandTextOf(command);
    QString label = QString::fromUtf8(*text.menu ? text.menu : text.toolTip);
    auto* action = new QAction(label, this);
    action->setData(command);
    action->setStatusTip(QString::fromUtf8(text.status));
    action->setToolTip(QString::fromUtf8(text.toolTip));
    action->setIconVisibleInMenu(false);
    const QIcon icon = ToolbarIcon(command);
    if (!icon.isNull())
        action->setIcon(icon);
    // Shortcuts belong to the window, whichever menu is shown.
    addAction(action);
    actions_[command] = action;
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    return action;
}

void CMainFrame::BuildActions()
{
    for (int command : {id::kFileNew, id::kFileOpen, id::kFileOpenInventory, id::kFileCompareInventory, id::kFileClose, id::kFileSave, id::kFileSaveAs, id::kFileSaveLayoutAs,
                        id::kFilePrintSetup, id::kFilePrint, id::kSetClassification, id::kZoomWholePage,
                        id::kZoomPageWidth, id::kZoomIn, id::kZoomOut, id::kWindowCascade, id::kWindowTile,
                        id::kWindowArrange, id::kAppAbout, id::kAppExit, id::kViewToolbar, id::kViewStatusBar,
                        id::kEditUndo, id::kEditCut, id::kEditCopy, id::kEditPaste, id::kNextPane, id::kPrevPane})
        MakeAction(command);
    actions_[id::kViewToolbar]->setCheckable(true);
    actions_[id::kViewStatusBar]->setCheckable(true);
    for (const Accelerator& accelerator : Accelerators())
        actions_[accelerator.id]->setShortcuts(QList<QKeySequence>(accelerator.keys.begin(), accelerator.keys.end()));
}

void CMainFrame::BuildMenus()
{
    for (const auto& [menuId, specs] : {std::pair{menu::kFrame, &kMenu128}, std::pair{menu::kDocument, &kMenu129}}) {
        for (const MenuSpec& menuSpec : *specs) {
            auto* menu = new QMenu(QString::fromUtf8(menuSpec.title), this);
            for (int item : menuSpec.items) {
                if (item == kSeparator)
                    menu->addSeparator();
                else
                    menu->addAction(actions_.at(item));
            }
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
            menus_[menuId].push_back(menu);
            if (menuId == menu::kDocument && menuSpec.items.front() == id::kWindowCascade) {
                windowMenu_ = menu;
                connect(menu, &QMenu::aboutToShow, this, [this] { FillWindowList(); });
            }
        }
    }
}

void CMainFrame::ShowMenu(int menuId)
{
    if (menuShown_ == menuId)
        return;
    menuBar()->clear();
    for (QMenu* menu : menus_.at(menuId))
        menuBar()->addMenu(menu);
    menuShown_ = menuId;
}

const std::vector<QMenu*>& CMainFrame::Menus(int menuId) const
{
    return menus_.at(menuId);
}

void CMainFrame::BuildToolBar()
{
    toolBar_ = new QToolBar(QString::fromUtf8(CommandTextOf(id::kViewToolbar).toolTip), this);
    toolBar_->setObjectName(QStringLiteral("toolBar128"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (int item : kToolBar) {
        if (item == kSeparator)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.at(item));
    }
    for (int item : kToolBar) {
        if (item != kSeparator)
            toolBar_->widgetForAction(actions_.at(item))->installEventFilter(this);
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::BuildStatusBar()
{
    messagePane_ = new QLabel(QString::fromUtf8(kReady));
    // At least as wide as the original pane, and wider with the window: a
    // status text is never cut while there is room for it.
    messagePane_->setMinimumWidth(kMessagePaneWidth);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(messagePane_, 1);
    for (const char* name : {"UF", "NUM", "RF"}) {
        auto* indicator = new QLabel;
        indicator->setObjectName(QString::fromUtf8(name));
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        statusBar()->addPermanentWidget(indicator);
        indicators_.push_back(indicator);
    }
}

void CMainFrame::UpdateIndicators()
{
    const LockKeyState state = lockKeyReader_ ? lockKeyReader_() : LockKeyState{};
    const bool on[] = {state.capsLock, state.numLock, state.scrollLock};
    for (std::size_t i = 0; i < indicators_.size(); ++i) {
        // As the lock indicators always did: the name while the key is on,
        // an empty pane while it is off.
        const QString text = on[i] ? indicators_[i]->objectName() : QString();
        if (indicators_[i]->text() != text)
            indicators_[i]->setText(text);
    }
}

void CMainFrame::SetMessage(const QString& text)
{
    messagePane_->setText(text.isEmpty() ? QString::fromUtf8(kReady) : text);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The status texts go into the fixed message pane instead of over
        // the whole bar.
        SetMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::WindowTitleChange && !settingCaption_) {
        // A maximised sub-window writes its own caption into the frame's
        // and puts back an old one when it is restored; the frame's rule
        // wins either way.
        const bool result = QMainWindow::event(event);
        UpdateCaption();
        return result;
    }
    if (event->type() == QEvent::Close) {
        // Every document window closes first, so that each writes its list
        // settings while the frame is still whole. No window asks to save.
        area_->closeAllSubWindows();
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A button tells its status text when the mouse enters it but nothing
    // when the mouse leaves; the pane goes back to idle then.
    if (event->type() == QEvent::Leave)
        SetMessage(QString());
    return QMainWindow::eventFilter(watched, event);
}

CChildFrame* CMainFrame::ActiveChild() const
{
    return dynamic_cast<CChildFrame*>(area_->activeSubWindow());
}

std::vector<CChildFrame*> CMainFrame::Children() const
{
    std::vector<CChildFrame*> children;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = dynamic_cast<CChildFrame*>(window); child && !child->isHidden())
            children.push_back(child);
    }
    return children;
}

QAction* CMainFrame::Action(int command) const
{
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

bool CMainFrame::IsShellCommand(int command) const
{
    for (int viewCommand : kViewCommands) {
        if (viewCommand == command)
            return false;
    }
    return !HasNoHandler(command);
}

void CMainFrame::UpdateCommandStates()
{
    CChildFrame* child = ActiveChild();
    for (const auto& [command, action] : actions_) {
        bool enabled = true;
        if (HasNoHandler(command))
            enabled = false;
        else if (!IsShellCommand(command))
            enabled = child && child->View().IsCommandEnabled(command);
        else if (command == id::kFileClose || command == id::kWindowCascade || command == id::kWindowTile ||
                 command == id::kWindowArrange)
            enabled = child != nullptr;
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
    }
    actions_[id::kViewToolbar]->setChecked(!toolBar_->isHidden());
    actions_[id::kViewStatusBar]->setChecked(!statusBar()->isHidden());
    ShowMenu(Children().empty() ? menu::kFrame : menu::kDocument);
    UpdateCaption();
}

QString CMainFrame::Caption() const
{
    QString caption = QString::fromUtf8(kAppTitle);
    if (!area_) // while the constructor sets the first caption
        return caption;
    // The current window rather than the active one: the caption keeps its
    // document while another application has the focus.
    auto* child = dynamic_cast<CChildFrame*>(area_->currentSubWindow());
    if (!child || child->isHidden())
        return caption;
    const QString title = child->windowTitle();
    return caption + QString::fromLatin1(child->isMaximized() ? " - [%1]" : " - %1").arg(title);
}

void CMainFrame::UpdateCaption()
{
    const QString caption = Caption();
    if (windowTitle() == caption || settingCaption_)
        return;
    settingCaption_ = true;
    setWindowTitle(caption);
    settingCaption_ = false;
}

void CMainFrame::FillWindowList()
{
    for (QAction* action : windowList_) {
        windowMenu_->removeAction(action);
        action->deleteLater();
    }
    windowList_.clear();
    delete windowGroup_;
    // One entry marked: the window in front.
    windowGroup_ = new QActionGroup(windowMenu_);
    const std::vector<CChildFrame*> children = Children();
    if (children.empty())
        return;
    windowList_.push_back(windowMenu_->addSeparator());
    QMdiSubWindow* current = area_->currentSubWindow();
    for (std::size_t i = 0; i < children.size(); ++i) {
        QPointer<CChildFrame> child = children[i];
        QAction* action = windowMenu_->addAction(WindowListText(static_cast<int>(i), child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == current);
        windowGroup_->addAction(action);
        action->setStatusTip(QStringLiteral("Aktiviert dieses Fenster."));
        connect(action, &QAction::triggered, this, [this, child] {
            if (child)
                CMdiTabBar::ShowWindow(*area_, *child);
        });
        windowList_.push_back(action);
    }
}

void CMainFrame::OnActivated()
{
    UpdateCommandStates();
}

bool CMainFrame::RunCommand(int command)
{
    UpdateCommandStates();
    QAction* action = Action(command);
    if (!action || !action->isEnabled())
        return false;
    bool handled = true;
    switch (command) {
    case id::kFileNew:
        NewDocumentWindow();
        break;
    case id::kFileOpen:
        OpenDrive();
        break;
    case id::kFileOpenInventory:
        OpenInventory();
        break;
    case id::kFilePrintSetup:
        printer_.PrintSetup(this);
        break;
    case id::kAppAbout:
        ShowAbout();
        break;
    case id::kAppExit:
        close();
        break;
    case id::kViewToolbar:
        toolBar_->setVisible(toolBar_->isHidden());
        break;
    case id::kViewStatusBar:
        statusBar()->setVisible(statusBar()->isHidden());
        break;
    case id::kFileClose:
        area_->activeSubWindow()->close();
        break;
    case id::kWindowCascade:
        CascadeWindows();
        break;
    case id::kWindowTile:
        area_->tileSubWindows();
        break;
    case id::kWindowArrange:
        ArrangeIcons();
        break;
    default:
        handled = ActiveChild() && ActiveChild()->View().OnCommand(command);
        break;
    }
    UpdateCommandStates();
    return handled;
}

void CMainFrame::ShowAbout()
{
    CAboutDlg dialog(this);
    aboutRunner_(dialog);
}

void CMainFrame::ArrangeIcons()
{
    // Minimised windows in a row along the bottom of the document area,
    // in the order they were opened, wrapping upwards.
    int x = 0;
    int y = area_->viewport()->height();
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area_->viewport()->width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

void CMainFrame::CascadeWindows()
{
    // The area's own cascade gives each window its size hint, which for a
    // page view is a postage stamp; here each gets the area less the steps
    // of the cascade.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isHidden() && !window->isMinimized())
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    QMdiSubWindow* current = area_->currentSubWindow();
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized())
            window->showNormal();
    }
    // One step is the height of a title bar with its frame, so that every
    // title stays readable.
    QStyleOptionTitleBar option;
    option.initFrom(windows.front());
    QStyle* style = windows.front()->style();
    const int step = std::max(8, style->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.front()) +
                                     style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front()));
    const QSize area = area_->viewport()->size();
    // As many steps as leave each window two thirds of the area; a longer
    // cascade starts again at the top left.
    const int fitting = std::max(1, std::min(area.width(), area.height()) / 3 / step + 1);
    const int places = std::min(static_cast<int>(windows.size()), fitting);
    const QSize size(std::max(1, area.width() - (places - 1) * step),
                     std::max(1, area.height() - (places - 1) * step));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int place = static_cast<int>(i) % places;
        windows[i]->setGeometry(QRect(QPoint(place * step, place * step), size));
        windows[i]->raise();
    }
    if (current && !current->isMinimized()) {
        current->raise();
        area_->setActiveSubWindow(current);
    }
    UpdateCaption();
}

CChildFrame* CMainFrame::AddChild(bool maximised, const QString& untitledName)
{
    auto* child = new CChildFrame(views_());
    if (!untitledName.isEmpty())
        child->SetUntitledName(untitledName);
    area_->addSubWindow(child);
    connect(child, &QWidget::windowTitleChanged, this, [this] { UpdateCaption(); });
    connect(child, &QMdiSubWindow::windowStateChanged, this, [this] { UpdateCaption(); });
    child->setWindowIcon(ApplicationIcon());
    if (maximised)
        child->showMaximized();
    else
        child->show();
    area_->setActiveSubWindow(child);
    tabBar_->Refresh();
    UpdateCommandStates();
    // Drawn at once, before the set-up and the scan keep the window busy.
    child->repaint();
    return child;
}

CChildFrame* CMainFrame::NewDocumentWindow()
{
    const CChildFrame* active = ActiveChild();
    // The lowest number that no open empty window carries.
    const auto nameOf = [](int number) {
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(CChildFrame::kUntitled)).arg(number);
    };
    const std::vector<CChildFrame*> open = Children();
    const auto taken = [&](int candidate) {
        return std::any_of(open.begin(), open.end(),
                           [&](const CChildFrame* child) { return child->UntitledName() == nameOf(candidate); });
    };
    int number = 1;
    while (taken(number))
        ++number;
    return AddChild(active == nullptr || active->isMaximized(), nameOf(number));
}

CChildFrame* CMainFrame::OpenDrive()
{
    const FolderChoice choice = folderChooser_ ? folderChooser_(this) : FolderChoice();
    const std::string& folder = choice.folder;
    if (folder.empty())
        return nullptr;
    // Only a local folder can be read; anything else (a network place, a
    // typed address) opens nothing and says nothing.
    std::error_code error;
    const std::filesystem::path path(folder);
    if (!path.is_absolute() || !std::filesystem::is_directory(path, error))
        return nullptr;
    const std::string question = DriveQuestionFor(folder, volumes_);
    if (!question.empty() && !notifier_.Ask(question))
        return nullptr;

    CChildFrame* child = AddChild(true);
    child->SetFolder(folder);
    if (!child->View().OpenMedium(folder, choice.checksums)) {
        child->close();
        UpdateCommandStates();
        return nullptr;
    }
    tabBar_->Refresh();
    UpdateCommandStates();
    return child;
}

CChildFrame* CMainFrame::OpenInventory()
{
    const std::string file = inventoryChooser_ ? inventoryChooser_(this) : std::string();
    if (file.empty())
        return nullptr;
    // The file is read before a window opens: one that is no material
    // export is told (after the read, on this thread) and leaves nothing.
    SavedInventory saved;
    int result = -1;
    {
        WorkProgress progress(this, QStringLiteral("Inventar öffnen"), QStringLiteral("Das Inventar wird gelesen ..."),
                              /*cancellable=*/false);
        RunBeside(
            notifier_, [&](Notifier& notifier) { result = MaterialImport::ImportMaterial(file, saved, notifier); },
            [&] { progress.Beat(); });
    }
    if (result != 0)
        return nullptr;
    CChildFrame* child = AddChild(true);
    // A record of a medium without a label is told apart by its file's name
    // ("<unbekannt> – archiv.ome"), as a medium is by its folder's.
    child->SetFolder(file);
    if (!child->View().OpenInventory(std::move(saved))) {
        child->close();
        UpdateCommandStates();
        return nullptr;
    }
    tabBar_->Refresh();
    UpdateCommandStates();
    return child;
}

} // namespace orvex::app
