/*
 * Checks how the main window arranges, names and lists its document windows, using
 * FakeDocumentView in place of real inventories. The fixture's factory hands each view a title,
 * which the view reports through its listener once OpenDrive has it read a folder; from there it
 * should reach the window, the tab, the caption and the window menu. Windows made by
 * NewDocumentWindow read no folder, so they have no title and get a number instead. The tests act
 * through commands, menu entries and clicks, and compare the texts and geometry that result.
 */
#include "AppTestSupport.h"
#include "qt/desktop/DocumentWindow.h"
#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentTabBar.h"
#include "qt/desktop/ShellCommands.h"
#include "qt/print/PrinterSettings.h"
#include "support/RecordingNotifier.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPrinterInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

using test::FakeDocumentView;

/// A shown main window whose windows take their titles from `titles_`
/// ("MEDIUM<n>" when it runs dry) and read the folder `choice_`.
class DocumentWindowsTest : public testing::Test {
protected:
    DocumentWindowsTest() : volumes_(DriveKind::Removable, "/media/stick")
    {
        test::QtTestApplication();
        frame_ = std::make_unique<MainWindow>(
            [this] {
                // The counter goes up even when a queued title is used. With one title queued, the
                // first window takes it and the second becomes "MEDIUM2", not "MEDIUM1".
                std::string title = "MEDIUM" + std::to_string(++made_);
                if (!titles_.empty()) {
                    title = titles_.front();
                    titles_.pop_front();
                }
                // The empty list means the view enables no command of its own, and `true` makes
                // its OpenMedium succeed and set the title.
                return std::make_unique<FakeDocumentView>(log_, std::vector<int>{}, true, title);
            },
            printer_, volumes_, test::Quiet());
        frame_->SetLockKeyReader([] { return LockKeyState{}; });
        // The member is read at each call, so a test can change `choice_` before opening the next
        // medium.
        frame_->SetFolderChooser([this](QWidget*) { return choice_; });
        frame_->resize(1000, 760);
        frame_->show();
        choice_ = dir_.Path();
    }

    std::vector<DocumentWindow*> OpenMedia(int count)
    {
        std::vector<DocumentWindow*> opened;
        for (int i = 0; i < count; ++i) {
            // An EXPECT is used because the fatal ASSERT macros can't stand in a function that
            // returns a value. After a failure the list therefore holds a null pointer.
            opened.push_back(frame_->OpenDrive());
            EXPECT_NE(opened.back(), nullptr);
        }
        return opened;
    }

    /// The window list of the "Fenster" menu as it opens, "*" before the
    /// checked entry.
    std::vector<std::string> WindowList()
    {
        QMenu& menu = frame_->WindowMenu();
        // The window entries are brought up to date when the menu is about to open, so the signal
        // is sent by hand and no popup has to appear.
        emit menu.aboutToShow();
        std::vector<std::string> entries;
        const QList<QAction*> actions = menu.actions();
        // Indexes 0 to 2 are commands and 3 is the separator. A further command in this menu would
        // shift this start and the fixed indexes 3 and 4 used in the tests below.
        for (qsizetype i = 4; i < actions.size(); ++i) // after the commands and the separator
            entries.push_back((actions[i]->isChecked() ? "*" : "") + actions[i]->text().toStdString());
        return entries;
    }

    test::TempDir dir_;
    PrinterSettings printer_{QPrinterInfo()};
    test::FixedVolumeQuery volumes_;
    FakeDocumentView::Log log_;
    std::deque<std::string> titles_;
    int made_ = 0;
    std::string choice_;
    // Declared last and so destroyed first: the views write to `log_` in their destructors, and
    // the frame refers to `printer_` and `volumes_`.
    std::unique_ptr<MainWindow> frame_;
};

TEST_F(DocumentWindowsTest, CascadeGivesEveryWindowAUsefulSizeInsideTheArea)
{
    // One window, a few, and more than fit in one diagonal (the cascade
    // starts again at the top left).
    for (int count : {1, 3, 30}) {
        SCOPED_TRACE(count);
        const std::vector<DocumentWindow*> windows = OpenMedia(count);
        // The window opened last is the active one, and arranging the windows must not change
        // that.
        DocumentWindow* active = windows.back();
        ASSERT_EQ(frame_->ActiveChild(), active);
        ASSERT_TRUE(frame_->RunCommand(id::kWindowCascade));

        const QRect area = frame_->DocumentArea().viewport()->rect();
        for (DocumentWindow* window : windows) {
            EXPECT_FALSE(window->isMaximized());
            EXPECT_TRUE(area.contains(window->geometry())) << "every title bar stays in view";
            EXPECT_GE(window->width(), area.width() * 2 / 3);
            EXPECT_GE(window->height(), area.height() * 2 / 3);
        }
        if (count == 3) {
            // A title bar apart, down and right, in the order they lie.
            const int step = windows[1]->y() - windows[0]->y();
            // The step is measured from the first two windows, as the height of a title bar
            // depends on the style. The lower bound rules out windows lying on top of each other.
            EXPECT_GE(step, 10);
            EXPECT_EQ(windows[0]->pos(), QPoint(0, 0));
            EXPECT_EQ(windows[1]->pos(), QPoint(step, step));
            EXPECT_EQ(windows[2]->pos(), QPoint(2 * step, 2 * step));
            // With three windows the last starts two steps in and ends at the area's corner, so
            // its width is the area's less two steps.
            EXPECT_EQ(windows[2]->geometry().bottomRight(), area.bottomRight());
        }
        EXPECT_EQ(frame_->ActiveChild(), active) << "the active window stays active";
        // Qt lists the stacking order from the bottom up, so the last entry is the window in
        // front.
        EXPECT_EQ(frame_->DocumentArea().subWindowList(QMdiArea::StackingOrder).back(), active) << "and in front";
        EXPECT_EQ(frame_->windowTitle(), QString("Orvex - Tallimar - %1").arg(active->windowTitle()));

        // Closed so that the next round cascades only the windows it opened itself.
        for (DocumentWindow* window : windows)
            window->close();
    }
}

TEST_F(DocumentWindowsTest, CaptionNamesTheActiveDocumentHoweverTheWindowsLie)
{
    titles_ = {"<unbekannt>", "ARCHIV"};
    const std::vector<DocumentWindow*> windows = OpenMedia(2);
    const auto caption = [&] { return frame_->windowTitle().toStdString(); };
    EXPECT_EQ(caption(), "Orvex - Tallimar - [ARCHIV]") << "maximised: the title in brackets";

    // Cascading takes the windows out of the maximised state, so the brackets must go although the
    // active document is the same.
    ASSERT_TRUE(frame_->RunCommand(id::kWindowCascade));
    EXPECT_EQ(caption(), "Orvex - Tallimar - ARCHIV");
    ASSERT_TRUE(frame_->RunCommand(id::kWindowTile));
    EXPECT_EQ(caption(), "Orvex - Tallimar - ARCHIV");

    const std::string first = "<unbekannt> – " + std::filesystem::path(dir_.Path()).filename().string();
    frame_->DocumentArea().setActiveSubWindow(windows[0]);
    EXPECT_EQ(caption(), "Orvex - Tallimar - " + first);
    windows[0]->showMaximized();
    EXPECT_EQ(caption(), "Orvex - Tallimar - [" + first + "]");
    windows[0]->showNormal();
    EXPECT_EQ(caption(), "Orvex - Tallimar - " + first) << "no bracket left behind by the maximised window";

    // A new title reaches the caption at once.
    static_cast<FakeDocumentView&>(windows[0]->View()).SetTitle("STICK");
    // Now that there is a label, the folder's name drops out of the title as well.
    EXPECT_EQ(caption(), "Orvex - Tallimar - STICK");

    for (DocumentWindow* window : windows)
        window->close();
    frame_->UpdateCommandStates();
    EXPECT_EQ(caption(), "Orvex - Tallimar");
}

TEST_F(DocumentWindowsTest, MediaWithoutALabelAreNamedByTheirFolder)
{
    struct Case {
        const char* name;
        std::string title;
        std::string folder;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"a label names the medium alone", "STICK", "/media/a/Dokumente", "STICK"},
        {"no label: the folder's name too", "<unbekannt>", "/media/a/Dokumente", "<unbekannt> – Dokumente"},
        {"a slash at the end", "<unbekannt>", "/media/a/Dokumente/", "<unbekannt> – Dokumente"},
        {"the root has no name but itself", "<unbekannt>", "/", "<unbekannt> – /"},
        {"no folder read (Ctrl+N)", "<unbekannt>", "", "<unbekannt>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentWindow::TitleFor(c.title, c.folder).toStdString(), c.shown);
    }

    // In the frame: the tab and the caption name the folder, the document
    // keeps the label it read.
    titles_ = {"<unbekannt>"};
    choice_ = test::FixtureTree(dir_.Path()).Folder("Dokumente");
    DocumentWindow* window = frame_->OpenDrive();
    ASSERT_NE(window, nullptr);
    // The folder's name is added for display only. Were it part of the view's own title, it would
    // pass for a label read from the medium.
    EXPECT_EQ(window->View().Title(), "<unbekannt>");
    frame_->TabBar().Refresh();
    EXPECT_EQ(frame_->TabBar().tabText(0).toStdString(), "<unbekannt> – Dokumente");
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Orvex - Tallimar - [<unbekannt> – Dokumente]");
}

TEST_F(DocumentWindowsTest, EmptyWindowsAreNumberedAndTheWindowMenuListsEveryWindow)
{
    titles_ = {"A&B"};
    DocumentWindow* medium = OpenMedia(1).front();
    // These views also get a title from the factory, but they apply it only in OpenMedium, which
    // isn't called here. Their own title stays empty, and the frame numbers them.
    DocumentWindow* one = frame_->NewDocumentWindow();
    DocumentWindow* two = frame_->NewDocumentWindow();
    DocumentWindow* three = frame_->NewDocumentWindow();
    EXPECT_EQ(one->windowTitle(), "Unbenannt 1");
    EXPECT_EQ(two->windowTitle(), "Unbenannt 2");
    EXPECT_EQ(three->windowTitle(), "Unbenannt 3");
    two->close();
    // Numbers 1 and 3 are still taken, so the gap left by the closed window is filled before 4 is
    // used.
    EXPECT_EQ(frame_->NewDocumentWindow()->windowTitle(), "Unbenannt 2") << "the lowest free number";
    three->close();

    // In the order opened, "&" in a title shown as itself, the active one
    // checked; opening the menu twice lists them once.
    const std::vector<std::string> expected = {"&1 A&&B", "&2 Unbenannt 1", "*&3 Unbenannt 2"};
    // The leading number is the place in the list, not the number in the title: "Unbenannt 2" was
    // opened last and stands third. The "&" before it marks the shortcut key, whereas the one in
    // "A&B" is doubled to show as a character.
    EXPECT_EQ(WindowList(), expected);
    EXPECT_EQ(WindowList(), expected);
    EXPECT_TRUE(frame_->WindowMenu().actions().at(3)->isSeparator());

    frame_->WindowMenu().actions().at(4)->trigger();
    EXPECT_EQ(frame_->ActiveChild(), medium);
    EXPECT_EQ(frame_->windowTitle(), "Orvex - Tallimar - [A&B]");
    EXPECT_EQ(WindowList().front(), "*&1 A&&B");
}

TEST_F(DocumentWindowsTest, ClickingTheTabOfAMinimisedWindowRestoresIt)
{
    const std::vector<DocumentWindow*> windows = OpenMedia(2);
    DocumentTabBar& tabs = frame_->TabBar();
    struct Case {
        const char* name;
        int tab;
        int activeAfterwards; // the window active when the tab is clicked
    };
    // A minimised window stays the active one until another is chosen, so
    // its tab may be the current one, where a click changes no tab.
    for (const Case& c : {Case{"the tab of an inactive window", 0, 1}, Case{"the current tab", 1, 1}}) {
        SCOPED_TRACE(c.name);
        DocumentWindow* window = windows[static_cast<std::size_t>(c.tab)];
        // In the first case window 0 is minimised and window 1 activated, so the click moves from
        // tab 1 to tab 0. In the second, window 1 is minimised and stays active, so tab 1 is
        // clicked while already current.
        frame_->DocumentArea().setActiveSubWindow(window);
        window->showMinimized();
        frame_->DocumentArea().setActiveSubWindow(windows[static_cast<std::size_t>(c.activeAfterwards)]);
        tabs.Refresh();
        // Both conditions must hold before the click, or the test would pass without a minimised
        // window to restore.
        ASSERT_TRUE(window->isMinimized());
        ASSERT_EQ(tabs.currentIndex(), c.activeAfterwards);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(c.tab).center());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(frame_->ActiveChild(), window);
        EXPECT_EQ(tabs.currentIndex(), c.tab);
    }

    // The window menu brings a minimised window back as well.
    windows[0]->showMinimized();
    // Brings the entries up to date before one is triggered; index 4 is the first window opened.
    emit frame_->WindowMenu().aboutToShow();
    frame_->WindowMenu().actions().at(4)->trigger();
    EXPECT_FALSE(windows[0]->isMinimized());
    EXPECT_EQ(frame_->ActiveChild(), windows[0]);
}

} // namespace
} // namespace orvex::app
