#include "qt/desktop/MainWindow.h"

#include "qt/desktop/AboutDialog.h"
#include "qt/desktop/DocumentWindow.h"
#include "qt/desktop/DocumentTabBar.h"
#include "qt/desktop/ShellCommands.h"
#include "qt/desktop/ToolbarIcons.h"
#include "qt/desktop/WindowArrangement.h"
#include "qt/inventory/WorkProgress.h"
#include "platform/Notifier.h"
#include "qt/print/PrinterSettings.h"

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
#include <utility>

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

MainWindow::MainWindow(DocumentViewFactory views, PrinterSettings& printer, VolumeQuery& volumes, Notifier& notifier,
                       QWidget* parent)
    : QMainWindow(parent), views_(std::move(views)), printer_(printer), notifier_(notifier),
      opener_(*this, volumes, notifier),
      folderChooser_([this](QWidget* owner) { return dialogs_.ChooseFolder(owner); }),
      inventoryChooser_([this](QWidget* owner) { return dialogs_.ChooseInventory(owner); }),
      aboutRunner_([](AboutDialog& dialog) { dialog.exec(); }), lockKeyReader_(MakeLockKeyReader(XServerIndicators()))
{
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(ApplicationIcon());

    area_ = new QMdiArea;
    area_->setBackground(QColor(128, 128, 128));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabBar_ = new DocumentTabBar(*area_);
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
    idleTimer_.start(DocumentTabBar::kRefreshMs);
    resize(1024, 768);
    UpdateCommandStates();
    UpdateIndicators();
}

MainWindow::~MainWindow()
{
    // The document area outlives this part of the frame by a little while
    // the widgets below are torn down; what it signals then must not reach
    // a frame that is gone.
    idleTimer_.stop();
    disconnect(area_, nullptr, this, nullptr);
    for (QMdiSubWindow* window : area_->subWindowList())
        disconnect(window, nullptr, this, nullptr);
}

QAction* MainWindow::MakeAction(int command)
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

void MainWindow::BuildActions()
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

void MainWindow::BuildMenus()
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

void MainWindow::ShowMenu(int menuId)
{
    if (menuShown_ == menuId)
        return;
    menuBar()->clear();
    for (QMenu* menu : menus_.at(menuId))
        menuBar()->addMenu(menu);
    menuShown_ = menuId;
}

const std::vector<QMenu*>& MainWindow::Menus(int menuId) const
{
    return menus_.at(menuId);
}

void MainWindow::BuildToolBar()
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

void MainWindow::BuildStatusBar()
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

void MainWindow::UpdateIndicators()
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

void MainWindow::SetMessage(const QString& text)
{
    messagePane_->setText(text.isEmpty() ? QString::fromUtf8(kReady) : text);
}

bool MainWindow::event(QEvent* event)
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
        // settings while the frame is still whole. A window whose changes
        // the user keeps ("Abbrechen" in its save question) stays open, and
        // so does the program.
        area_->closeAllSubWindows();
        if (!area_->subWindowList().isEmpty()) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A button tells its status text when the mouse enters it but nothing
    // when the mouse leaves; the pane goes back to idle then.
    if (event->type() == QEvent::Leave)
        SetMessage(QString());
    return QMainWindow::eventFilter(watched, event);
}

DocumentWindow* MainWindow::ActiveChild() const
{
    return dynamic_cast<DocumentWindow*>(area_->activeSubWindow());
}

std::vector<DocumentWindow*> MainWindow::Children() const
{
    std::vector<DocumentWindow*> children;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = dynamic_cast<DocumentWindow*>(window); child && !child->isHidden())
            children.push_back(child);
    }
    return children;
}

QAction* MainWindow::Action(int command) const
{
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

bool MainWindow::IsShellCommand(int command) const
{
    for (int viewCommand : kViewCommands) {
        if (viewCommand == command)
            return false;
    }
    return !HasNoHandler(command);
}

void MainWindow::UpdateCommandStates()
{
    DocumentWindow* child = ActiveChild();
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

QString MainWindow::Caption() const
{
    QString caption = QString::fromUtf8(kAppTitle);
    if (!area_) // while the constructor sets the first caption
        return caption;
    // The current window rather than the active one: the caption keeps its
    // document while another application has the focus.
    auto* child = dynamic_cast<DocumentWindow*>(area_->currentSubWindow());
    if (!child || child->isHidden())
        return caption;
    const QString title = child->windowTitle();
    return caption + QString::fromLatin1(child->isMaximized() ? " - [%1]" : " - %1").arg(title);
}

void MainWindow::UpdateCaption()
{
    const QString caption = Caption();
    if (windowTitle() == caption || settingCaption_)
        return;
    settingCaption_ = true;
    setWindowTitle(caption);
    settingCaption_ = false;
}

void MainWindow::FillWindowList()
{
    for (QAction* action : windowList_) {
        windowMenu_->removeAction(action);
        action->deleteLater();
    }
    windowList_.clear();
    delete windowGroup_;
    // One entry marked: the window in front.
    windowGroup_ = new QActionGroup(windowMenu_);
    const std::vector<DocumentWindow*> children = Children();
    if (children.empty())
        return;
    windowList_.push_back(windowMenu_->addSeparator());
    QMdiSubWindow* current = area_->currentSubWindow();
    for (std::size_t i = 0; i < children.size(); ++i) {
        QPointer<DocumentWindow> child = children[i];
        QAction* action = windowMenu_->addAction(WindowListText(static_cast<int>(i), child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == current);
        windowGroup_->addAction(action);
        action->setStatusTip(QStringLiteral("Aktiviert dieses Fenster."));
        connect(action, &QAction::triggered, this, [this, child] {
            if (child)
                DocumentTabBar::ShowWindow(*area_, *child);
        });
        windowList_.push_back(action);
    }
}

void MainWindow::OnActivated()
{
    UpdateCommandStates();
}

bool MainWindow::RunCommand(int command)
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

void MainWindow::ShowAbout()
{
    AboutDialog dialog(this);
    aboutRunner_(dialog);
}

void MainWindow::ArrangeIcons()
{
    // Minimised windows in a row along the bottom of the document area,
    // in the order they were opened, wrapping upwards.
    std::vector<QMdiSubWindow*> icons;
    std::vector<QSize> sizes;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized()) {
            icons.push_back(window);
            sizes.push_back(window->size());
        }
    }
    const std::vector<QPoint> positions = IconPositions(area_->viewport()->size(), sizes);
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i]->move(positions[i]);
}

void MainWindow::CascadeWindows()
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
    const std::vector<QRect> geometries = CascadeGeometries(area_->viewport()->size(), static_cast<int>(windows.size()), step);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        windows[i]->setGeometry(geometries[i]);
        windows[i]->raise();
    }
    if (current && !current->isMinimized()) {
        current->raise();
        area_->setActiveSubWindow(current);
    }
    UpdateCaption();
}

DocumentWindow* MainWindow::AddChild(bool maximised, const QString& untitledName)
{
    auto* child = new DocumentWindow(views_());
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

DocumentWindow* MainWindow::NewDocumentWindow()
{
    const DocumentWindow* active = ActiveChild();
    // The lowest number that no open empty window carries.
    const auto nameOf = [](int number) {
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(DocumentWindow::kUntitled)).arg(number);
    };
    const std::vector<DocumentWindow*> open = Children();
    const auto taken = [&](int candidate) {
        return std::any_of(open.begin(), open.end(),
                           [&](const DocumentWindow* child) { return child->UntitledName() == nameOf(candidate); });
    };
    int number = 1;
    while (taken(number))
        ++number;
    return AddChild(active == nullptr || active->isMaximized(), nameOf(number));
}

DocumentWindow* MainWindow::OpenDrive()
{
    opened_ = nullptr;
    opener_.OpenDrive();
    return std::exchange(opened_, nullptr);
}

DocumentWindow* MainWindow::OpenInventory()
{
    opened_ = nullptr;
    opener_.OpenRecord();
    return std::exchange(opened_, nullptr);
}

// What the open flows ask of the main window ----------------------------------------

FolderChoice MainWindow::ChooseFolder()
{
    return folderChooser_ ? folderChooser_(this) : FolderChoice();
}

std::string MainWindow::ChooseRecord()
{
    return inventoryChooser_ ? inventoryChooser_(this) : std::string();
}

bool MainWindow::Ask(const std::string& question)
{
    return notifier_.Ask(question);
}

std::unique_ptr<WorkWait> MainWindow::Wait(const std::string& title, const std::string& text, bool cancellable)
{
    return std::make_unique<WorkProgress>(this, QString::fromStdString(title), QString::fromStdString(text),
                                          cancellable);
}

bool MainWindow::ShowMedium(const std::string& folder, bool checksums)
{
    DocumentWindow* child = AddChild(true);
    child->SetFolder(folder);
    // Until the medium names itself the window is the folder being read,
    // not an untitled document.
    child->SetUntitledName(QString::fromStdString(folder) + QStringLiteral(" (wird gelesen)"));
    if (!child->View().OpenMedium(folder, checksums)) {
        child->close();
        UpdateCommandStates();
        return false;
    }
    tabBar_->Refresh();
    UpdateCommandStates();
    opened_ = child;
    return true;
}

bool MainWindow::ShowRecord(const std::string& file, SavedInventory saved)
{
    DocumentWindow* child = AddChild(true);
    // A record of a medium without a label is told apart by its file's name
    // ("<unbekannt> – archiv.ome"), as a medium is by its folder's.
    child->SetFolder(file);
    if (!child->View().OpenInventory(std::move(saved))) {
        child->close();
        UpdateCommandStates();
        return false;
    }
    tabBar_->Refresh();
    UpdateCommandStates();
    opened_ = child;
    return true;
}

} // namespace orvex::app
