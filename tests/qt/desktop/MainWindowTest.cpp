/*
 * Drives the main window through command numbers, key presses, mouse moves and tab clicks, and
 * checks its menus, bars, tabs and document windows. The fixture gives MainWindow a factory that
 * builds a FakeDocumentView for each document window, and these views record commands, opened
 * folders and their own destruction in the shared log_. A view gets enabled_ and opens_ when it is
 * made, so a test sets them before it opens the window. Folder choice, lock keys, volume query and
 * notifier are replaced as well, so no real dialog, drive or keyboard state takes part.
 */
#include "AppTestSupport.h"
#include "qt/desktop/AboutDialog.h"
#include "qt/desktop/DocumentWindow.h"
#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentTabBar.h"
#include "qt/desktop/ShellCommands.h"
#include "inventory/MaterialExport.h"
#include "qt/print/PrinterSettings.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

using test::FakeDocumentView;

// Owns what the window is built from. Tests steer it through choice_, enabled_, opens_ and
// volumes_ and read the outcome from log_, notifier_ and the window itself.
class MainWindowTest : public testing::Test {
protected:
    // A removable volume is the default, so OpenDrive asks no question unless a test changes the
    // kind.
    MainWindowTest() : volumes_(DriveKind::Removable, "/media/stick")
    {
        // Widgets need the application object first. That is why the window is held by pointer and
        // built here, not in the member list.
        test::QtTestApplication();
        frame_ = std::make_unique<MainWindow>(
            [this] {
                // Counts up before use: the first view is titled MEDIUM1, the second MEDIUM2,
                // which lets tests tell windows apart by their tabs.
                const std::string title = "MEDIUM" + std::to_string(++made_);
                return std::make_unique<FakeDocumentView>(log_, enabled_, opens_, title);
            },
            printer_, volumes_, notifier_);
        // A fixed state in place of the real keyboard, whose lock keys would otherwise decide what
        // the indicators show.
        frame_->SetLockKeyReader([] { return LockKeyState{}; });
        // Reads choice_ at the time of the call. An empty string, the initial value, is a
        // cancelled choice.
        frame_->SetFolderChooser([this](QWidget*) { return choice_; });
        frame_->show();
    }

    /// The shown menu as "Title: item | item | - | item".
    std::vector<std::string> MenuTexts(int menuId) const
    {
        // Each entry adds a blank, its text and " |", so a line ends in a bar too. A separator
        // counts as an entry and becomes " - |".
        std::vector<std::string> texts;
        // Takes the menus by id, so both sets can be compared whichever of them is on show.
        for (QMenu* menu : frame_->Menus(menuId)) {
            std::string line = menu->title().toStdString() + ":";
            for (QAction* action : menu->actions())
                line += " " + (action->isSeparator() ? std::string("-") : action->text().toStdString()) + " |";
            texts.push_back(line);
        }
        return texts;
    }

    test::TempDir dir_;
    // Answers questions with yes until a test calls Reset with another answer.
    test::RecordingNotifier notifier_{true};
    PrinterSettings printer_{QPrinterInfo()};
    test::FixedVolumeQuery volumes_;
    FakeDocumentView::Log log_;
    // Command numbers the next view will enable. Changing it later does not alter a view that
    // already exists.
    std::vector<int> enabled_;
    // Whether the next view finishes opening its folder; false plays a scan that was stopped.
    bool opens_ = true;
    int made_ = 0;
    std::string choice_;
    // Declared last and therefore destroyed first: the window and its views refer to the members
    // above, and a view still writes to log_ when it is destroyed.
    std::unique_ptr<MainWindow> frame_;
};

TEST_F(MainWindowTest, MenuFollowsWhetherADocumentWindowIsOpen)
{
    // The texts hold the "&" of the access keys, and a tab parts an item from the key shown beside
    // it. Both are compared, so a moved access key fails the test.
    const std::vector<std::string> menu128 = {
        "&Datei: Laufwerk ö&ffnen...\tStrg+O | &Inventar öffnen... | - | Dru&ckereinrichtung... | - | &Beenden |",
        "&Ansicht: &Symbolleiste | Status&leiste |",
        "&Hilfe: &Info über Orvex - Tallimar... |",
    };
    const std::vector<std::string> menu129 = {
        "&Datei: Laufwerk ö&ffnen...\tStrg+O | &Inventar öffnen... | Mit Inventar &vergleichen... | "
        "&Speichern...\tStrg+S | Listen&layout speichern unter... | - | "
        "&Drucken...\tStrg+P | "
        "Dru&ckereinrichtung... | - | Sc&hließen | - | &Beenden |",
        "&Bearbeiten: Geheimhaltungsgrad... |",
        "&Ansicht: &Symbolleiste | Status&leiste |",
        "&Fenster: Ü&berlappend | &Nebeneinander | &Symbole anordnen |",
        "&Hilfe: &Info über Orvex - Tallimar... |",
    };
    EXPECT_EQ(MenuTexts(menu::kFrame), menu128);
    EXPECT_EQ(MenuTexts(menu::kDocument), menu129);

    EXPECT_EQ(frame_->MenuShown(), menu::kFrame);
    // Opening a window must switch the menu at once; no UpdateCommandStates comes between this
    // line and the check.
    DocumentWindow* first = frame_->NewDocumentWindow();
    EXPECT_EQ(frame_->MenuShown(), menu::kDocument);
    DocumentWindow* second = frame_->NewDocumentWindow();
    // Closes the window that is not active, so the one left over is the active one and the
    // document menu has to stay.
    first->close();
    frame_->UpdateCommandStates();
    EXPECT_EQ(frame_->MenuShown(), menu::kDocument) << "one window is still open";
    // Closes the remaining window by command. With none left, the frame's menu returns and the
    // close command disables itself.
    ASSERT_TRUE(frame_->RunCommand(id::kFileClose));
    EXPECT_EQ(frame_->MenuShown(), menu::kFrame);
    EXPECT_FALSE(frame_->Action(id::kFileClose)->isEnabled());
    (void)second;
}

TEST_F(MainWindowTest, ToolbarButtonsInOrderWithTheirTexts)
{
    // Toolbar 128 by command number, 0 a separator, each button with its
    // string: the status text before "\n", the tooltip after it.
    struct Button {
        int number;
        const char* string;
    };
    const std::vector<Button> expected = {
        {57601, "Liest ein Laufwerk oder Ordner ein.\nLaufwerk öffnen"},
        {57604, "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter"},
        {32787, "Ändert den Geheimhaltungsgrad\nGeheimhaltungsgrad setzen"},
        {0, ""},
        {57607, "Druckt das aktive Dokument.\nDrucken"},
        {0, ""},
        {32785, "Ganze Seite zoomen.\nGanze Seite zoomen"},
        {32786, "Zoomt die Seite auf die Breite des Fensters.\nZoom auf Seitenbreite"},
        {32781, "Vergrößern\nVergrößern"},
        {32782, "Verkleinern\nVerkleinern"},
    };
    // Every button enabled, so that each can be pointed at.
    enabled_ = {57604, 57607, 32787, 32785, 32786, 32781, 32782};
    // 57601 is not among the numbers the view enables: opening a drive is the frame's own command,
    // and its button has to be enabled all the same.
    frame_->NewDocumentWindow();
    frame_->UpdateCommandStates();
    const QList<QAction*> actions = frame_->ToolBar().actions();
    // Fatal, because the loop indexes actions by the position in expected.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        QAction* action = actions[static_cast<qsizetype>(i)];
        // A separator has neither number nor button, so the remaining checks would fail on it.
        if (expected[i].number == 0) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        // The action carries its command number as data, which ties the button to the command
        // rather than to its text.
        EXPECT_EQ(action->data().toInt(), expected[i].number);
        const std::string string = expected[i].string;
        // For "Drucken" the part before the line break is "Druckt das aktive Dokument." and goes
        // to the pane; the part after it is the tooltip.
        const std::string status = string.substr(0, string.find('\n'));
        QWidget* button = frame_->ToolBar().widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->toolTip().toStdString(), string.substr(string.find('\n') + 1));
        // Pointing at the button shows its status text; a button without
        // one leaves the pane idle.
        QTest::mouseMove(button, button->rect().center());
        EXPECT_EQ(frame_->MessagePane().text().toStdString(), status.empty() ? "Bereit" : status);
        // Sent by hand so that the pane is idle again before the next button is pointed at.
        // Otherwise a button without effect could pass on a text left standing.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // Every button has its own drawn picture of 16 × 16 pixels.
        const QImage picture = action->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(16, 16));
        // Counts the pixels that are not fully transparent. More than 20 of the 256 must be drawn,
        // so an empty picture of the right size does not pass.
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 20);
    }
    EXPECT_EQ(frame_->ToolBar().iconSize(), QSize(16, 16));
    EXPECT_EQ(frame_->ToolBar().allowedAreas(), Qt::AllToolBarAreas);
}

TEST_F(MainWindowTest, MenuItemsShowTheirStatusTexts)
{
    // The strings of the commands that have a menu item and no button: the
    // status text before "\n" goes into the pane while the item is pointed
    // at; the tooltip after it is not shown by a menu.
    const struct {
        int number;
        const char* string;
    } cases[] = {
        {57600, "Erstellt ein neues Dokument.\nNeu"},
        {57602, "Schließt das aktive Dokument.\nSchließen"},
        {32795, "Speichert das Aussehen der Liste (Spalten, Kopf- und Fußzeile) als Listenlayout.\n"
                "Listenlayout speichern unter"},
        {57606, "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung"},
        {57664, "Zeigt Programm-Informationen, Versionsnummer und Copyright an.\nInfo"},
        {57665, "Beendet die Anwendung. Nicht gespeicherte Bestandsverzeichnisse gehen verloren.\nBeenden"},
        {59392, "Blendet die Symbolleiste ein oder aus.\nSymbolleiste"},
        {59393, "Blendet die Statusleiste ein oder aus.\nStatusleiste"},
        {57650, "Ordnet die Fenster überlappend an.\nÜberlappend"},
        {57651, "Ordnet die Fenster nebeneinander an.\nNebeneinander"},
        {57649, "Ordnet die Symbole am unteren Fensterrand an.\nSymbole anordnen"},
    };
    // No document window is opened here, so the texts must not depend on one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The action is looked up by number, and showStatusText then sends its text as an event by
        // way of the menu bar, the path a hovered menu item takes to the pane.
        QAction* action = frame_->Action(c.number);
        ASSERT_NE(action, nullptr);
        const std::string string = c.string;
        // As a menu of the menu bar does when the mouse is over one of its
        // items.
        ASSERT_TRUE(action->showStatusText(frame_->menuBar()));
        EXPECT_EQ(frame_->MessagePane().text().toStdString(), string.substr(0, string.find('\n')));
        // The tooltip part is still kept on the action, although a menu does not display it.
        EXPECT_EQ(action->toolTip().toStdString(), string.substr(string.find('\n') + 1));
    }
}

TEST_F(MainWindowTest, AcceleratorsReachTheirCommands)
{
    struct Keys {
        int id;
        std::vector<QKeySequence> keys;
        // The state expected with one window open whose view enables Save As and Print, and
        // nothing else.
        bool enabledWithWindow;
    };
    enabled_ = {id::kFileSaveAs, id::kFilePrint};
    frame_->NewDocumentWindow();
    frame_->UpdateCommandStates();
    // New and Open belong to the frame and are enabled without the view. Undo, Cut, Copy, Paste
    // and the pane commands have keys but stay disabled, since the view does not enable them.
    const std::vector<Keys> table = {
        {id::kFileNew, {QKeySequence("Ctrl+N")}, true},
        {id::kFileOpen, {QKeySequence("Ctrl+O")}, true},
        // Ctrl+S is the key of the menu item that shows it: "Speichern...",
        // the inventory's save; the layout's own save has no key.
        {id::kFileSave, {}, false},
        {id::kFileSaveAs, {QKeySequence("Ctrl+S")}, true},
        {id::kFileSaveLayoutAs, {}, false},
        {id::kFilePrint, {QKeySequence("Ctrl+P")}, true},
        {id::kEditUndo, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}, false},
        {id::kEditCut, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}, false},
        {id::kEditCopy, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}, false},
        {id::kEditPaste, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}, false},
        {id::kNextPane, {QKeySequence("F6")}, false},
        {id::kPrevPane, {QKeySequence("Shift+F6")}, false},
    };
    for (const Keys& keys : table) {
        SCOPED_TRACE(keys.id);
        QAction* action = frame_->Action(keys.id);
        ASSERT_NE(action, nullptr);
        // Compares the order as well: Qt treats the first key of the list as the primary shortcut.
        EXPECT_EQ(action->shortcuts(), QList<QKeySequence>(keys.keys.begin(), keys.keys.end()));
        EXPECT_EQ(action->isEnabled(), keys.enabledWithWindow);
    }

    // A real key press goes to the active window's view.
    QApplication::setActiveWindow(frame_.get());
    // Shortcuts fire only in an active window, so a key pressed before activation would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    QTest::keyClick(frame_.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(frame_.get(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+C has a shortcut, but its command is disabled, so it must leave no entry in the log
    // below.
    QTest::keyClick(frame_.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(log_.commands, (std::vector<int>{id::kFileSaveAs, id::kFilePrint}));
    // Handled by the frame and not by the view: the result is a second window, not a logged
    // command.
    QTest::keyClick(frame_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame_->Children().size(), 2u);
}

TEST_F(MainWindowTest, ViewCommandsGoToTheActiveViewWhileItEnablesThem)
{
    const int viewCommands[] = {id::kFileSaveAs,     id::kFilePrint, id::kSetClassification,
                                id::kZoomWholePage,  id::kZoomPageWidth, id::kZoomIn,
                                id::kZoomOut,        id::kFileCompareInventory};
    // Without a window there is no view to receive the command, and RunCommand reports that by
    // returning false.
    for (int command : viewCommands)
        EXPECT_FALSE(frame_->RunCommand(command)) << "no window: " << command;

    enabled_ = {id::kZoomIn, id::kSetClassification};
    frame_->NewDocumentWindow();
    // The first view keeps the set it was made with. The two sets have no command in common, so
    // the log shows which view was reached.
    enabled_ = {id::kZoomOut, id::kFileCompareInventory};
    frame_->NewDocumentWindow();
    for (int command : viewCommands)
        frame_->RunCommand(command);
    // The log follows the order of viewCommands, not that of enabled_. The second window is active
    // because it was opened last, so the zoom-in enabled in the first one does not appear.
    EXPECT_EQ(log_.commands, (std::vector<int>{id::kZoomOut, id::kFileCompareInventory}));

    // The first window active again: its own enabled commands count.
    frame_->DocumentArea().setActiveSubWindow(frame_->Children().front());
    // Drops the commands of the second view, so that what follows comes from the first view alone.
    log_.commands.clear();
    for (int command : viewCommands)
        frame_->RunCommand(command);
    EXPECT_EQ(log_.commands, (std::vector<int>{id::kSetClassification, id::kZoomIn}));
    // The test does not call UpdateCommandStates, so the change of window and the commands run
    // since must have brought the actions up to date.
    EXPECT_TRUE(frame_->Action(id::kZoomIn)->isEnabled());
    EXPECT_FALSE(frame_->Action(id::kZoomOut)->isEnabled());
}

TEST_F(MainWindowTest, OpenDriveAsksOnlyForMediaThatAreNotRemovable)
{
    // The question names the chosen folder and the drive it lies on.
    const std::string question = "Der ausgewählte Ordner '" + dir_.Path()
                                 + "' liegt auf keinem Wechseldatenträger und keinem CD/DVD-Laufwerk (Laufwerk "
                                   "'/data'). Trotzdem weiter?";
    struct Case {
        const char* name;
        std::string choice; // "DIR": the test's folder
        DriveKind kind;
        // The reply to the question, if one is asked. It is false for the removable and the
        // optical medium, which open all the same and thereby show that nobody was asked.
        bool answer;
        bool viewOpens;
        bool opened;
        std::vector<std::string> questions;
    };
    // The first three cases end without question or message although the answer would be yes. In
    // the last one the window is made and the view starts to read, but no window is left
    // afterwards.
    const std::vector<Case> cases = {
        {"cancelled choice", "", DriveKind::Other, true, true, false, {}},
        {"network place", "smb://server/freigabe", DriveKind::Other, true, true, false, {}},
        {"folder that is not there", "DIR/fehlt", DriveKind::Removable, true, true, false, {}},
        {"removable medium", "DIR", DriveKind::Removable, false, true, true, {}},
        {"optical medium", "DIR", DriveKind::Optical, false, true, true, {}},
        {"fixed disk, yes", "DIR", DriveKind::Other, true, true, true, {question}},
        {"fixed disk, no", "DIR", DriveKind::Other, false, true, false, {question}},
        {"scan stopped in the window", "DIR", DriveKind::Removable, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingNotifier& notifier = notifier_;
        // Sets the answer for this case. The counts below also rely on it starting without
        // questions and messages from the case before.
        notifier.Reset(c.answer);
        volumes_.info.kind = c.kind;
        // Differs from the chosen folder on purpose: the question must name the drive by its mount
        // point, not by the folder.
        volumes_.info.mountPoint = "/data";
        opens_ = c.viewOpens;
        // Puts the test's folder in place of "DIR" and keeps the rest, so "DIR/fehlt" becomes a
        // missing folder below it. Other choices pass unchanged.
        choice_ = c.choice.starts_with("DIR") ? dir_.Path() + c.choice.substr(3) : c.choice;
        log_.opened.clear();
        // Windows from earlier cases stay open, so the count is compared with the one before the
        // call, not with a fixed number.
        const std::size_t before = frame_->Children().size();

        DocumentWindow* child = frame_->OpenDrive();
        EXPECT_EQ(child != nullptr, c.opened);
        EXPECT_EQ(frame_->Children().size(), before + (c.opened ? 1 : 0));
        EXPECT_EQ(notifier.questions, c.questions);
        EXPECT_TRUE(notifier.messages.empty());
        // The view reads the folder only after every question was passed.
        const bool reached = c.opened || !c.viewOpens;
        // The view is reached when the window opened or when the view itself stopped. The stopped
        // scan is the one case with a logged folder and no window.
        EXPECT_EQ(log_.opened, reached ? std::vector<std::string>{choice_} : std::vector<std::string>{});
        if (reached) {
            // The caption the view recorded last, taken while its folder was being read.
            EXPECT_EQ(log_.captions.back(), QString::fromStdString(choice_) + " (wird gelesen)")
                << "the window being read is named by its folder, not untitled";
        }
        if (child) {
            EXPECT_TRUE(child->isMaximized());
            EXPECT_EQ(frame_->ActiveChild(), child);
        }
    }
}

TEST_F(MainWindowTest, OpeningASavedInventoryShowsItInAWindowOfItsOwnOrNothing)
{
    InventoryRow row;
    row.path = "/a.txt";
    row.name = "a";
    row.fileType = ".txt";
    row.sizeText = "1 Byte";
    row.dateText = "01.02.2003";
    const std::string good = dir_.File("archiv.ome");
    {
        // A notifier of its own keeps messages of the export apart from those the window sends to
        // notifier_.
        test::RecordingNotifier quiet;
        // std::nullopt means the export reported no failure. The same row is written twice, which
        // gives the count of 2 checked after the loop.
        ASSERT_EQ(MaterialExport::ExportMaterial(good, "ARCHIV_7", {row, row}, quiet), std::nullopt);
    }
    // A readable script file of another kind. It must be refused with a message naming the kind it
    // found, not treated as an empty inventory.
    const std::string layout = dir_.Write("liste.scl", "ScriptList[1.0]\r\n{\r\n}\r\n");
    std::string chosen;
    // Captures chosen by reference, so each case sets the file without installing a new chooser.
    frame_->SetInventoryChooser([&](QWidget*) { return chosen; });

    struct Case {
        const char* name;
        std::string file;
        bool opened;
        // Doubles as a switch: null expects no message at all, a text expects exactly one that
        // contains it.
        const char* told; // part of the message, or null
    };
    const Case cases[] = {
        {"cancelled choice", "", false, nullptr},
        {"a layout instead", layout, false, "Skriptdatei der Art „ScriptList“"},
        {"a file that is gone", dir_.File("weg.ome"), false, "nicht vorhanden"},
        {"a material export", good, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingNotifier& notifier = notifier_;
        notifier.Reset(true);
        chosen = c.file;
        log_.inventories.clear();
        const std::size_t before = frame_->Children().size();
        // The command counts as handled even when the choice is cancelled or the file is refused,
        // so success shows in the windows and not in this result.
        ASSERT_TRUE(frame_->RunCommand(id::kFileOpenInventory));
        EXPECT_EQ(frame_->Children().size(), before + (c.opened ? 1 : 0));
        // Nothing half read reaches a window: the file is read first.
        EXPECT_EQ(log_.inventories.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(notifier.messages.size(), c.told ? 1u : 0u);
        // The second condition keeps messages[0] from being read from an empty list after the
        // count above has failed.
        if (c.told && !notifier.messages.empty()) {
            EXPECT_NE(notifier.messages[0].find(c.told), std::string::npos) << notifier.messages[0];
        }
    }
    // The log still holds the last case, since it is cleared at the start of each round.
    ASSERT_EQ(log_.inventories.size(), 1u);
    EXPECT_EQ(log_.inventories[0], (std::pair<std::string, std::size_t>{"ARCHIV_7", 2}));
    DocumentWindow* child = frame_->ActiveChild();
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isMaximized());
    // Brings the tabs up to date with the title taken from the file before the text is read.
    frame_->TabBar().Refresh();
    EXPECT_EQ(frame_->TabBar().tabText(frame_->TabBar().currentIndex()), "ARCHIV_7");
    // A record of a medium without a label is named by its file as well.
    const std::string unlabelled = dir_.File("stick.ome");
    {
        test::RecordingNotifier quiet;
        ASSERT_EQ(MaterialExport::ExportMaterial(unlabelled, "<unbekannt>", {row}, quiet), std::nullopt);
    }
    // The chooser reads this variable, so OpenInventory gets the new file.
    chosen = unlabelled;
    ASSERT_TRUE(frame_->OpenInventory());
    frame_->TabBar().Refresh();
    // With a medium called "<unbekannt>" the tab adds the file name, while ARCHIV_7 above stands
    // alone.
    EXPECT_EQ(frame_->TabBar().tabText(frame_->TabBar().currentIndex()).toStdString(), "<unbekannt> – stick.ome");
    // Both menus offer it; the comparison is the view's to enable.
    EXPECT_TRUE(frame_->Action(id::kFileOpenInventory)->isEnabled());
    // The view that holds the inventory was made with an empty enabled_, so the comparison stays
    // off although an inventory is open.
    EXPECT_FALSE(frame_->Action(id::kFileCompareInventory)->isEnabled());
}

TEST_F(MainWindowTest, TheChecksumsOfTheFolderChoiceReachTheView)
{
    bool checksums = true;
    // Returns both parts of the choice at once. checksums is captured by reference, so the second
    // call sees the value set between the calls.
    frame_->SetFolderChooser([&](QWidget*) { return FolderChoice(dir_.Path(), checksums); });
    ASSERT_TRUE(frame_->OpenDrive());
    checksums = false;
    ASSERT_TRUE(frame_->OpenDrive());
    // The same folder twice gives two entries: an already open folder is read again and not looked
    // up among the windows.
    EXPECT_EQ(log_.opened, (std::vector<std::string>{dir_.Path(), dir_.Path()}));
    EXPECT_EQ(log_.checksums, (std::vector<bool>{true, false}));
}

TEST_F(MainWindowTest, EachOpenedMediumGetsItsOwnMaximisedWindowAndTab)
{
    choice_ = dir_.Path();
    DocumentWindow* first = frame_->OpenDrive();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isMaximized());
    DocumentWindow* second = frame_->OpenDrive();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isMaximized());
    DocumentTabBar& tabs = frame_->TabBar();
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "MEDIUM1");
    EXPECT_EQ(tabs.tabText(1), "MEDIUM2");
    // The window opened last is the current one.
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Orvex - Tallimar - [MEDIUM2]");

    // A click on a tab activates its window.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    // Goes through a real click on the first tab, so the link from tab bar to document area is
    // tested, not only the reverse.
    EXPECT_EQ(frame_->ActiveChild(), first);
    EXPECT_TRUE(first->isMaximized()) << "the active window stays maximised";
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Orvex - Tallimar - [MEDIUM1]");

    // A new title reaches its tab; a closed window loses its tab.
    static_cast<FakeDocumentView&>(first->View()).SetTitle("ARCHIV");
    // The tab takes the changed title from the view on Refresh. The cast before it holds because
    // the fixture's factory makes no other kind of view.
    tabs.Refresh();
    EXPECT_EQ(tabs.tabText(0), "ARCHIV");
    first->close();
    tabs.Refresh();
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.tabText(0), "MEDIUM2");
    // The remaining window moves up from index 1 to 0, so tab positions must not be stored as
    // lasting names for windows.
    EXPECT_EQ(tabs.WindowAt(0), second);

    // An empty window (Ctrl+N) is numbered until it has a title.
    frame_->RunCommand(id::kFileNew);
    tabs.Refresh();
    ASSERT_EQ(tabs.count(), 2);
    // The number is 1 although this is the third window made in the test: windows that have a
    // title do not use up numbers.
    EXPECT_EQ(tabs.tabText(1), "Unbenannt 1");
}

TEST_F(MainWindowTest, StatusBarShowsTextsInItsPaneAndTheLockKeys)
{
    QLabel& pane = frame_->MessagePane();
    EXPECT_GE(pane.width(), 300);
    EXPECT_EQ(pane.text(), "Bereit");
    // The pane grows with the window, so a long status text is not cut.
    frame_->resize(1200, 700);
    // Resizing takes effect in the layout only once the events are processed; without this the old
    // width would be measured.
    QApplication::processEvents();
    const QString longest = QStringLiteral("Speichert das aktive Dokument unter einem neuen Namen.");
    pane.setText(longest);
    // Measured with the pane's own font, so the check does not depend on the fonts installed.
    EXPECT_GE(pane.width(), pane.fontMetrics().horizontalAdvance(longest));
    EXPECT_GT(pane.width(), 300);
    QStatusTipEvent tip(QStringLiteral("Liest ein Laufwerk oder Ordner ein."));
    QApplication::sendEvent(frame_.get(), &tip);
    EXPECT_EQ(pane.text(), "Liest ein Laufwerk oder Ordner ein.");
    // An empty tip is what Qt sends when the mouse leaves an item. It has to bring back "Bereit"
    // and not blank the pane.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(frame_.get(), &none);
    EXPECT_EQ(pane.text(), "Bereit");

    LockKeyState keys{true, false, true};
    // Holds keys by reference, so the assignment further down is enough to change what the window
    // reads.
    frame_->SetLockKeyReader([&] { return keys; });
    frame_->UpdateIndicators();
    // Reads the labels anew on each call, so the same helper serves before and after the change.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (QLabel* label : frame_->Indicators())
            out.push_back(label->text().toStdString());
        return out;
    };
    // The three flags map to the three labels in order: true, false, true gives "UF", an empty
    // text and "RF". A label whose key is off stays in place and is empty.
    EXPECT_EQ(texts(), (std::vector<std::string>{"UF", "", "RF"}));
    keys = {false, true, false};
    frame_->UpdateIndicators();
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "NUM", ""}));
}

TEST_F(MainWindowTest, PointingAtAButtonShowsItsStatusText)
{
    enabled_ = {id::kFilePrint};
    // Print needs a view that enables it, so a window is opened and the states are updated before
    // the button is pointed at.
    frame_->NewDocumentWindow();
    frame_->UpdateCommandStates();
    QWidget* print = frame_->ToolBar().widgetForAction(frame_->Action(id::kFilePrint));
    ASSERT_NE(print, nullptr);
    QTest::mouseMove(print, print->rect().center());
    EXPECT_EQ(frame_->MessagePane().text(), "Druckt das aktive Dokument.");
    // The offscreen platform sends no leave event when the test mouse
    // moves on, so it is sent as the window system would.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(print, &leave);
    EXPECT_EQ(frame_->MessagePane().text(), "Bereit");
}

TEST_F(MainWindowTest, WindowCommandsArrangeTheDocumentWindows)
{
    DocumentWindow* first = frame_->NewDocumentWindow();
    DocumentWindow* second = frame_->NewDocumentWindow();
    // The tile command has to take the windows out of the maximised state first, since maximised
    // ones would cover each other.
    ASSERT_TRUE(frame_->RunCommand(id::kWindowTile));
    EXPECT_FALSE(first->isMaximized());
    EXPECT_FALSE(second->isMaximized());
    EXPECT_FALSE(first->geometry().intersects(second->geometry())) << "side by side";
    ASSERT_TRUE(frame_->RunCommand(id::kWindowCascade));
    EXPECT_NE(first->pos(), second->pos());
    EXPECT_TRUE(first->geometry().intersects(second->geometry())) << "overlapping";

    // Only minimised windows are arranged as symbols, so both are minimised before the command
    // runs.
    first->showMinimized();
    second->showMinimized();
    ASSERT_TRUE(frame_->RunCommand(id::kWindowArrange));
    const int bottom = frame_->DocumentArea().viewport()->height();
    // QRect::bottom() is top + height - 1. In a viewport 400 high, a window at its lower edge
    // reports 399, hence the + 1.
    EXPECT_EQ(first->geometry().bottom() + 1, bottom);
    EXPECT_EQ(second->geometry().bottom() + 1, bottom);
    EXPECT_EQ(first->x(), 0);
    // The second begins where the first one ends, so there is neither gap nor overlap.
    EXPECT_EQ(second->x(), first->width()) << "in a row, in the order they were opened";
}

TEST_F(MainWindowTest, ToolbarAndStatusBarToggleWithTheirCheckMarks)
{
    struct Bar {
        int id;
        QWidget* widget;
    };
    // Both bars go through the same steps: shown and checked at first, then off, then on again,
    // with bar and check mark changing together.
    for (const Bar& bar : {Bar{id::kViewToolbar, &frame_->ToolBar()}, Bar{id::kViewStatusBar, frame_->statusBar()}}) {
        SCOPED_TRACE(bar.id);
        QAction* action = frame_->Action(bar.id);
        EXPECT_TRUE(action->isChecked());
        action->trigger(); // as a click on the menu item
        // isHidden asks for the bar's own state. isVisible would also be false if merely the
        // window around it were hidden.
        EXPECT_TRUE(bar.widget->isHidden());
        EXPECT_FALSE(action->isChecked());
        action->trigger();
        EXPECT_FALSE(bar.widget->isHidden());
        EXPECT_TRUE(action->isChecked());
    }
}

TEST_F(MainWindowTest, AboutBoxAndPrinterSetUp)
{
    std::string title, text;
    // Takes the place of running the dialog, which would wait for a user. An ASSERT that fails
    // here leaves the lambda and not the test, so the texts are compared outside.
    frame_->SetAboutRunner([&](AboutDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        text = dialog.findChild<QLabel*>(QStringLiteral("aboutText"))->text().toStdString();
        QPushButton* ok = dialog.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        dialog.show();
        ok->click();
        // The click must close the dialog as accepted, which shows that the button is wired up and
        // not just labelled.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(frame_->RunCommand(id::kAppAbout));
    EXPECT_EQ(title, "Info über Orvex - Tallimar");
    // The version of the build, the one --version prints, and the copyright
    // the command's status text promises.
    EXPECT_EQ(text, std::string("Orvex - Tallimar Version ") + ORVEX_VERSION + "\nCopyright © Orvex");
    // The window icon comes from the icon file in every size of the theme.
    EXPECT_EQ(ApplicationIcon().availableSizes().size(), 8);
    EXPECT_EQ(ApplicationIcon().pixmap(256, 256).size(), QSize(256, 256));

    // The printer chosen in the set-up is the one later jobs use.
    const std::string pdf = dir_.File("einrichtung.pdf");
    // Returning true stands for OK. The settings are made on the printer passed in, and
    // PrinterSettings has to take them over from there.
    printer_.SetSetupDialogRunner([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    // Makes sure that the settings found after the command come from this set-up.
    ASSERT_FALSE(printer_.HasSettings());
    ASSERT_TRUE(frame_->RunCommand(id::kFilePrintSetup));
    EXPECT_TRUE(printer_.HasSettings());
    EXPECT_EQ(printer_.Saved().outputFileName.toStdString(), pdf);
    EXPECT_EQ(printer_.Saved().orientation, QPageLayout::Landscape);
}

TEST_F(MainWindowTest, ExitClosesEveryWindowWithoutAsking)
{
    frame_->NewDocumentWindow();
    frame_->NewDocumentWindow();
    // The windows are closed with the frame; the check at the end makes sure no question was put
    // on the way.
    ASSERT_TRUE(frame_->RunCommand(id::kAppExit));
    EXPECT_FALSE(frame_->isVisible());
    // Deletion with deleteLater waits for an event loop, which does not run here. Delivering those
    // events by hand lets the views be destroyed before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(log_.destroyed, 2) << "each window and its view are gone";
    EXPECT_TRUE(notifier_.questions.empty());
}

} // namespace
} // namespace orvex::app
