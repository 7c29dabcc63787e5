/*
 * Drives a real InventoryWindow through filling, editing, scanning, comparing, printing and
 * zooming, and checks what the user would see. MakeView() opens the window on a temporary start
 * folder and gives it TestDialogs, whose answers a test sets beforehand and whose records it reads
 * afterwards through Dialogs(). Work that waits in the event loop is observed by a timer armed
 * before the work starts. Page breaks are compared between the screen at several zooms and a PDF
 * job.
 */
#include "inventory/MaterialImport.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/DifferencesWindow.h"
#include "qt/inventory/InventoryWindow.h"
#include "qt/inventory/FileListModel.h"
#include "qt/inventory/WindowDialogs.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/Pagination.h"
#include "qt/pageview/ListCellEdit.h"
#include "qt/pageview/PageView.h"
#include "qt/pageview/PageViewPrinting.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/DocumentPrintSource.h"
#include "support/FixtureTree.h"
#include "support/InventoryRows.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace orvex {
namespace {

using test::Record;
using test::Row;

/// The window's own dialogs, except that the print job, the classification
/// dialog's modal run and the differences' window are the test's.
class TestDialogs : public WindowDialogs {
public:
    using WindowDialogs::WindowDialogs;

    // Counts the request and starts no job; the tests that need one drive Printing() themselves.
    void Print() override { ++printed; }
    SaveChoice AskSaveChanges(const std::string& question) override
    {
        saveQuestions.push_back(question);
        return saveChoice;
    }
    // Without a callback the dialog counts as cancelled, so a test that expects levels to be set
    // must fill `classify` first.
    int RunClassification(ClassificationDialog& dialog) override
    {
        return classify ? classify(dialog) : static_cast<int>(QDialog::Rejected);
    }
    // Keeps the pointer without showing the window; the test that causes the call takes over its
    // deletion.
    void ShowDifferencesWindow(DifferencesWindow& window) override { shown.push_back(&window); }

    int printed = 0;
    SaveChoice saveChoice = SaveChoice::Discard;
    std::vector<std::string> saveQuestions;
    std::function<int(ClassificationDialog&)> classify;
    std::vector<DifferencesWindow*> shown;
};

// The cast holds for windows from MakeView(), whose factory creates TestDialogs; a window made
// with other dialogs must not be passed here.
TestDialogs& Dialogs(InventoryWindow& window)
{
    return static_cast<TestDialogs&>(window.Dialogs());
}

// Gives each test a start folder of its own with the shipped data files, so settings written by
// one window cannot reach another test.
class InventoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped layout and data files beside the program.
        for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"})
            std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/" + name, start.File(name));
    }

    // Returns a visible window of fixed size. Waiting for the exposure matters because the
    // page-width zoom and the grabs depend on the size of a window that is really shown. A failed
    // wait is reported with EXPECT, since ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<InventoryWindow> MakeView(Notifier& notifier = test::Quiet())
    {
        auto view = std::make_unique<InventoryWindow>(test::ContextFor(start.Path()), notifier,
                                                      [](InventoryWindow& window) {
                                                          return std::make_unique<TestDialogs>(window);
                                                      });
        view->resize(900, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    /// The cell texts of the column whose field name is `field`.
    static std::vector<std::string> ListColumn(const InventoryWindow& view, const char* field)
    {
        // An unknown field gives a negative column; the loop condition then stops at once and the
        // result is empty, which a comparison with expected texts reports.
        const PaperList& list = view.View().Document().GetList();
        std::vector<std::string> texts;
        const int column = list.ColumnOfField(field);
        for (int r = 0; column >= 0 && r < list.GetRowCount(); ++r)
            texts.push_back(list.GetCellText(column, r));
        return texts;
    }

    /// What a turn of the event loop found while the window worked.
    struct DuringTheWork {
        // The start values are the opposite of what the tests expect, so a timer that never fires
        // makes the checks fail instead of passing unnoticed.
        int turns = 0;
        bool busy = false;
        bool waitText = false;
        bool waitCursor = false;
        bool printEnabled = true;
        bool closed = true;
        bool whitePaper = true;
        bool zoomed = true;
    };

    /// Arms a timer that looks at `view` at the first turn of the event
    /// loop, which comes only while the view waits for its work.
    static void LookDuringTheWork(InventoryWindow& view, DuringTheWork& seen)
    {
        // A zero timer fires when the event loop next runs, not here. `seen` is captured by
        // reference and must outlive the work, while `view` as the context object cancels the
        // timer if the window is destroyed first.
        QTimer::singleShot(0, &view, [&view, &seen] {
            ++seen.turns;
            seen.busy = view.Controller().IsBusy();
            seen.waitText = view.ShowsWaitText();
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
            seen.printEnabled = view.IsCommandEnabled(InventoryWindow::kIdFilePrint);
            const double scale = view.View().Document().PageSettings().GetScaleX();
            // Sent although the window is busy; comparing the scale before and after shows whether
            // the command got through to the page.
            view.OnCommand(InventoryWindow::kIdZoomIn);
            seen.zoomed = view.View().Document().PageSettings().GetScaleX() != scale;
            // close() returns false when the window refuses, so true would mean it could vanish in
            // the middle of its work.
            seen.closed = view.close();
            seen.whitePaper = HasWhite(view.grab().toImage());
        });
    }

    static bool HasWhite(const QImage& image)
    {
        // One pixel of exact white is enough, and the search ends there; the grey around the page
        // does not count.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::white))
                    return true;
        return false;
    }

    // Initialised with the fixture, so the application exists before a test creates its first
    // widget.
    QApplication& application = test::QtTestApplication();
    test::TempDir start;
};

TEST_F(InventoryWindowTest, TheWindowTurnsWhileItsListIsFilledButLeavesTheListAlone)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    auto view = MakeView(notifier);
    DuringTheWork fill;
    // Must be armed before OpenRecord(), because the fill is over when that call returns.
    LookDuringTheWork(*view, fill);
    view->Controller().OpenRecord(Record({Row("brief"), Row("bild")}));

    EXPECT_EQ(fill.turns, 1) << "the event loop turns during the fill";
    EXPECT_TRUE(fill.busy);
    EXPECT_TRUE(fill.waitText);
    EXPECT_TRUE(fill.waitCursor);
    EXPECT_FALSE(fill.printEnabled);
    EXPECT_FALSE(fill.zoomed) << "no command reaches the list being filled";
    EXPECT_FALSE(fill.closed) << "the window cannot go while its list is filled";
    EXPECT_FALSE(fill.whitePaper) << "no page is drawn from the list being filled";

    // Afterwards: the list, the page, the commands; the wait cursor is gone.
    EXPECT_EQ(view->View().Document().GetList().GetRowCount(), 2);
    EXPECT_FALSE(view->ShowsWaitText());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(view->IsCommandEnabled(InventoryWindow::kIdFilePrint));
    EXPECT_TRUE(HasWhite(view->grab().toImage()));
    EXPECT_EQ(view->windowTitle(), "ARCHIV_7");

    // The refill after "OK" in the real classification dialog runs the same
    // way.
    Dialogs(*view).classify = [](ClassificationDialog& dialog) {
        dialog.LevelBox().setEditText("VS-NfD");
        dialog.OnSetLevel();
        EXPECT_EQ(dialog.Files().rowCount(), 2);
        return static_cast<int>(QDialog::Accepted);
    };
    DuringTheWork refill;
    // The callback runs no event loop, so the timer armed here fires during the refill and not
    // while the dialog is handled.
    LookDuringTheWork(*view, refill);
    EXPECT_TRUE(view->OnCommand(InventoryWindow::kIdSetClassification));
    EXPECT_EQ(refill.turns, 1);
    EXPECT_TRUE(refill.busy);
    EXPECT_TRUE(refill.waitCursor);
    EXPECT_FALSE(refill.whitePaper);
    EXPECT_EQ(ListColumn(*view, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", "VS-NfD"}));
    // The levels are not saved yet: closing asks, and "Abbrechen" keeps the
    // window.
    EXPECT_TRUE(Dialogs(*view).saveQuestions.empty()) << "nothing was asked while the list was filled";
    // The same unsaved state is closed twice, with Cancel and then with Discard; that makes the
    // two identical questions expected below.
    Dialogs(*view).saveChoice = WindowDialogs::SaveChoice::Cancel;
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(view->isVisible());
    Dialogs(*view).saveChoice = WindowDialogs::SaveChoice::Discard;
    EXPECT_TRUE(view->close());
    EXPECT_EQ(Dialogs(*view).saveQuestions,
              (std::vector<std::string>(2, "Änderungen am Inventar 'ARCHIV_7' speichern?")));
}

TEST_F(InventoryWindowTest, ARemarkEditedInPlaceIsSavedClassifiedAndAskedFor)
{
    auto view = MakeView();
    // Only the second row starts with a remark, so an edit that lands in the wrong row shows up.
    InventoryRow second = Row("bild");
    second.remark = "alt";
    view->Controller().OpenRecord(Record({Row("brief"), second}));
    // A layout that lets the remark be edited in place.
    PaperList& list = view->View().Document().GetList();
    const int column = list.ColumnOfField("Bemerkung_IDV");
    ASSERT_GE(column, 0);
    list.GetColumn(column).editable = true;
    // EditCell() takes the position at which a column is displayed, which may differ from its
    // index in the list, so the position is searched for.
    int position = 0;
    while (list.GetColumnAtPosition(position) != column)
        ++position;

    view->View().EditCell(position, 1);
    ListCellEdit& editor = view->View().Editor();
    ASSERT_TRUE(editor.IsActive());
    EXPECT_EQ(editor.toPlainText(), "alt");
    // Ctrl+A selects the old text, so the first typed character replaces "alt" instead of adding
    // to it.
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&editor, "Kopie");
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&editor, "am 3.5.");
    // The keypad's Enter is a key code of its own in Qt, apart from Key_Return, so both are tried
    // with a modifier.
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClicks(&editor, "vernichtet");
    ASSERT_TRUE(editor.IsActive()) << "Shift+Enter and Ctrl+Enter only break the line";
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(editor.IsActive()) << "Enter confirms";

    // Both kinds of line break are stored as a single line feed, in the cell as in the
    // controller's row.
    const std::string remark = "Kopie\nam 3.5.\nvernichtet";
    EXPECT_EQ(list.GetCellText(column, 1), remark);
    EXPECT_EQ(view->Controller().Rows()[1].remark, remark) << "the record holds what the page shows";
    EXPECT_EQ(view->Controller().Rows()[0].remark, "");
    EXPECT_TRUE(view->Controller().IsModified());

    // The saved record reads back with the remark.
    const std::string file = start.File("bild.ome");
    // Export and import return 0 on success; without a written file the checks on the rows read
    // back would mean nothing.
    ASSERT_EQ(view->Controller().ExportMaterial(file), 0);
    SavedInventory saved;
    ASSERT_EQ(MaterialImport::ImportMaterial(file, saved, test::Quiet()), 0);
    ASSERT_EQ(saved.rows.size(), 2u);
    // The record's text format reads a line break back as CR LF.
    EXPECT_EQ(saved.rows[1].remark, "Kopie\r\nam 3.5.\r\nvernichtet");

    // The classification dialog shows it, and the list filled again after
    // "OK" keeps it.
    std::vector<std::string> dialogRemarks;
    // Collects the remarks by reference while the dialog exists and leaves it unchanged; "OK"
    // alone makes the window fill its list again.
    Dialogs(*view).classify = [&dialogRemarks](ClassificationDialog& dialog) {
        const FileListModel& files = dialog.Files();
        for (int r = 0; r < files.rowCount(); ++r)
            dialogRemarks.push_back(files.index(r, FileListModel::kRemark).data().toString().toStdString());
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_TRUE(view->OnCommand(InventoryWindow::kIdSetClassification));
    // Sorted so that the check does not depend on the dialog's row order; the empty remark comes
    // first. The list below is compared unsorted, in the order of the record.
    std::sort(dialogRemarks.begin(), dialogRemarks.end());
    EXPECT_EQ(dialogRemarks, (std::vector<std::string>{"", remark}));
    EXPECT_EQ(ListColumn(*view, "Bemerkung_IDV"), (std::vector<std::string>{"", remark}));

    // The close question covers the edit.
    EXPECT_TRUE(view->close());
    EXPECT_EQ(Dialogs(*view).saveQuestions, (std::vector<std::string>{"Änderungen am Inventar 'ARCHIV_7' speichern?"}));
}

TEST_F(InventoryWindowTest, AMediumIsReadBesideTheWindowAndShownAtPageWidth)
{
    test::RecordingNotifier notifier;
    test::TempDir medium;
    test::FixtureTree tree(medium.Path());
    // Three files at three depths; the folders a and a/b get no rows of their own, hence the row
    // count of 3.
    tree.File("a/eins.txt", 10);
    tree.File("a/b/zwei.pdf", 3000);
    tree.File("drei", 1);
    auto view = MakeView(notifier);
    std::vector<std::string> titles;
    // Set before the scan so that its title is caught; the comparison below also fails if the
    // title is announced more than once.
    view->SetTitleListener([&](const std::string& title) { titles.push_back(title); });
    ASSERT_EQ(view->Controller().OpenMedium(medium.Path()), InventoryController::OpenResult::Opened);
    EXPECT_EQ(view->View().Document().GetList().GetRowCount(), 3);
    EXPECT_EQ(titles, std::vector<std::string>{view->Controller().VolumeName()});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone after the scan";
    EXPECT_TRUE(view->IsCommandEnabled(InventoryWindow::kIdFileCompareInventory));

    // The page-width zoom of the set-up: the least whole scale at which the
    // page fits beside the gaps and the vertical bar.
    const PageView& page = view->View();
    const Papersettings& settings = page.Document().PageSettings();
    EXPECT_TRUE(settings.GetDrawAsPage());
    const QScrollBar& bar = *page.verticalScrollBar();
    // The 40 pixels are the gap of 20 on both sides. A visible bar has already narrowed the
    // viewport, while a hidden one has its width set aside: a viewport of 880 with a bar of 16
    // leaves 824.
    const int room = page.viewport()->width() - 40 - (bar.isVisible() ? 0 : bar.sizeHint().width());
    const double scale = settings.GetScaleX();
    EXPECT_EQ(scale, std::floor(scale));
    // The scale counts layout units per pixel, so a larger one draws a smaller page. With a room
    // of 824 and a page 2100 units wide, scale 3 gives 700 pixels and fits, while scale 2 gives
    // 1050 and does not; 3 is then the least.
    EXPECT_LE(settings.GetPageWidth() / scale, room);
    EXPECT_GT(settings.GetPageWidth() / (scale - 1), room);

    // Closing the window writes the list settings for the next medium.
    const std::string listSettings = start.File("MAT_DVInhalt.lst");
    EXPECT_FALSE(test::Exists(listSettings));
    // Destroys the window; the settings file is missing just before and present just after, so it
    // is this step that writes it.
    view.reset();
    EXPECT_TRUE(test::Exists(listSettings));
}

TEST_F(InventoryWindowTest, ARecordHasNoMediumToCompareAndAnEmptyWindowNoCommandOfAnInventory)
{
    auto view = MakeView();
    EXPECT_EQ(view->View().Document().GetList().GetColumnCount(), 0) << "an empty window loads no layout";
    const int inventoryCommands[] = {InventoryWindow::kIdFileSaveAs, InventoryWindow::kIdFileSaveLayoutAs,
                                     InventoryWindow::kIdFilePrint, InventoryWindow::kIdSetClassification,
                                     InventoryWindow::kIdFileCompareInventory};
    // Fails the test if the disabled command opens the dialog after all; Rejected keeps the rest
    // of the test running.
    Dialogs(*view).classify = [](ClassificationDialog&) -> int {
        ADD_FAILURE() << "no classification in an empty window";
        return QDialog::Rejected;
    };
    for (const int id : inventoryCommands) {
        // OnCommand() still returns true for a disabled command: the result says that the id is
        // known, not that something was done.
        EXPECT_FALSE(view->IsCommandEnabled(id)) << id;
        // From a key as from the menu: a disabled command does nothing.
        EXPECT_TRUE(view->OnCommand(id)) << id;
    }
    EXPECT_EQ(Dialogs(*view).printed, 0);
    EXPECT_TRUE(view->close()) << "an empty window asks nothing";
    EXPECT_TRUE(Dialogs(*view).saveQuestions.empty());

    // The new window is built before the assignment destroys the old one; from here on
    // Dialogs(*view) means the new window's dialogs.
    view = MakeView();
    view->Controller().OpenRecord(Record({Row("a")}));
    // All but the comparison are enabled for a record, since there is no medium behind it to
    // compare with.
    for (const int id : inventoryCommands)
        EXPECT_EQ(view->IsCommandEnabled(id), id != InventoryWindow::kIdFileCompareInventory) << id;
}

TEST_F(InventoryWindowTest, TheDifferencesShowInAWindowOfTheirOwnThatSavesThemAsText)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    ComparisonReport report;
    report.report = "Vergleich\nHinzugekommen: /a/neu.txt\nUnterschiede: 1 hinzugekommen, 0 entfernt\n";
    report.summary = "Unterschiede: 1 hinzugekommen, 0 entfernt";
    // Goes through the real ShowDifferences(), which builds the window and hands it to the
    // overridden ShowDifferencesWindow().
    view->Dialogs().ShowDifferences(report);
    ASSERT_EQ(Dialogs(*view).shown.size(), 1u);
    // The window deletes itself when closed, so the test must not close it while this pointer owns
    // it. Declared after `view`, it is destroyed before the main window.
    std::unique_ptr<DifferencesWindow> window(Dialogs(*view).shown[0]);
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->TextView().toPlainText().toStdString(), report.report);
    EXPECT_EQ(window->Summary().text().toStdString(), report.summary);

    // Saved as text with the line ends of the platform's files; a save that
    // cannot be written says so and leaves nothing.
    test::TempDir out;
    const std::string saved = out.File("vergleich.txt");
    // The chooser returns a fixed path in place of a file dialog that would wait for a user.
    window->SetTextTargetChooser([&](QWidget*) { return saved; });
    ASSERT_TRUE(window->SaveText());
    std::string expected = window->Report();
    // After the insertion the line feed sits at at + 1, so the search goes on at at + 2 and does
    // not find it again: "a\nb" has it at 1, becomes "a\r\nb", and the search resumes at 3.
    for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
        expected.insert(at, "\r");
    EXPECT_EQ(test::ReadFile(saved), expected);
    // The folder "fehlt" is never created, so the file cannot be opened for writing.
    const std::string nowhere = out.File("fehlt/vergleich.txt");
    window->SetTextTargetChooser([&](QWidget*) { return nowhere; });
    EXPECT_FALSE(window->SaveText());
    // Exactly one message: the save that succeeded before reported nothing.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("Der Vergleich konnte nicht gespeichert werden."), std::string::npos);
    EXPECT_FALSE(test::Exists(nowhere));
}

TEST_F(InventoryWindowTest, TheFooterShowsOnTheScreenAsOnPaperBeforeAndAfterAJob)
{
    auto view = MakeView();
    view->Controller().OpenRecord(Record({Row("a")}));
    ASSERT_TRUE(view->View().Document().PageSettings().GetFooterEnable()) << "the page as it will print";

    EXPECT_TRUE(view->OnCommand(InventoryWindow::kIdFilePrint));
    EXPECT_EQ(Dialogs(*view).printed, 1);

    // Stands for the sheet: the image has the same pixel size as the PhysicalPage passed to
    // Begin(), and the context is marked as printing.
    QImage paper(2480, 3508, QImage::Format_RGB32);
    QPainter painter(&paper);
    QtDeviceContext dc(painter, /*printing=*/true);
    EXPECT_EQ(view->View().Printing().Footer(), FooterOnPaper::Always);
    const int pages = view->View().Printing().Begin(dc, PhysicalPage{2480, 3508, 0, 0});
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(view->View().Document().PageSettings().GetFooterEnable());
    // Between Begin() and End() a second job cannot be started; End() must be reached for the
    // print command to come back.
    EXPECT_FALSE(view->IsCommandEnabled(InventoryWindow::kIdFilePrint));
    view->View().Printing().PrintPage(dc, 0);
    view->View().Printing().End();
    EXPECT_TRUE(view->View().Document().PageSettings().GetFooterEnable());
    EXPECT_TRUE(view->IsCommandEnabled(InventoryWindow::kIdFilePrint));

    // A sheet without size starts no job and leaves the footer as it was.
    EXPECT_EQ(view->View().Printing().Begin(dc, PhysicalPage{}), 0);
    EXPECT_FALSE(view->View().IsPrinting());
    EXPECT_TRUE(view->View().Document().PageSettings().GetFooterEnable());
}

TEST_F(InventoryWindowTest, TheScreenBreaksThePagesAsThePdfDoesAtEveryZoom)
{
    // Names, paths and levels of every length, so that rows wrap to one,
    // two or more lines and a small difference in measuring would move a
    // page break.
    std::vector<InventoryRow> rows;
    // The filler runs through 0 to 52 characters in the names and 0 to 89 in the paths: i = 2
    // gives 74 % 53 = 21 and 22. As 53 and 90 share no factor, a pair of lengths would repeat
    // after 4770 rows at the earliest, so the 300 rows all differ in their pair.
    for (int i = 0; i < 300; ++i) {
        InventoryRow row = Row("datei_" + std::string(static_cast<std::size_t>((i * 37) % 53), 'w') + std::to_string(i));
        row.path = "/archiv/" + std::string(static_cast<std::size_t>((i * 11) % 90), 'm') + "/" + row.name;
        row.classification = i % 3 ? "VS-NfD" : "NATO-Restricted CCI";
        rows.push_back(row);
    }
    auto view = MakeView();
    view->Controller().OpenRecord(Record(rows));

    // Counts the pages afresh at the zoom set at the time of the call, on an image as large as the
    // viewport, and returns the row ranges, so that a shifted break is noticed even when the
    // number of pages stays the same.
    auto screenPages = [&] {
        QImage window(view->View().viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        QtDeviceContext dc(painter);
        PageLayout layout(view->View().Document().PageSettings());
        CountPages(view->View().Document(), layout, dc);
        return layout.Pages();
    };
    // The page-width result is the reference for the other zooms and for the PDF.
    view->View().ZoomPageWidth();
    const auto pageWidth = screenPages();
    view->View().ZoomIn();
    view->View().ZoomIn();
    const auto zoomedIn = screenPages();
    view->View().ZoomWholePage();
    const auto wholePage = screenPages();
    // With several pages there are several breaks to compare; a list on one page would agree at
    // any zoom.
    ASSERT_GT(pageWidth.size(), 3u);

    test::TempDir out;
    QPdfWriter pdf(QString::fromStdString(out.File("liste.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    QPainter painter(&pdf);
    std::vector<PageLayout::PageRange> printed;
    {
        QtDeviceContext dc(painter, /*printing=*/true);
        ASSERT_EQ(view->View().Printing().Begin(dc, PhysicalPageOf(pdf)), static_cast<int>(pageWidth.size()));
        // Taken before End() finishes the job, into a variable outside the block so that it can be
        // compared afterwards.
        printed = view->View().Printing().ParallelJob()->Layout().Pages();
        view->View().Printing().End();
    }

    EXPECT_EQ(zoomedIn, pageWidth);
    EXPECT_EQ(wholePage, pageWidth);
    EXPECT_EQ(printed, pageWidth);

    // The window counts every page, and the print dialog offers them.
    view->View().viewport()->repaint();
    EXPECT_EQ(view->View().PageCount(), static_cast<int>(pageWidth.size()));
    EXPECT_EQ(view->View().Printing().PagesOffered(), static_cast<int>(pageWidth.size()));
}

TEST_F(InventoryWindowTest, ZoomCommandsAndTheDrawnPage)
{
    auto view = MakeView();
    view->Controller().OpenRecord(Record({Row("a"), Row("b")}));
    // Reads the scale anew on each call, as the commands in between change it.
    auto scale = [&] { return view->View().Document().PageSettings().GetScaleX(); };
    const double width = scale();
    for (int id : {InventoryWindow::kIdZoomIn, InventoryWindow::kIdZoomOut,
                   InventoryWindow::kIdZoomWholePage, InventoryWindow::kIdZoomPageWidth})
        EXPECT_TRUE(view->IsCommandEnabled(id)) << id;
    view->OnCommand(InventoryWindow::kIdZoomIn);
    // One step divides the scale by 1.1, so 4 units per pixel become about 3.64 and the page looks
    // larger.
    EXPECT_DOUBLE_EQ(scale(), width / 1.1);
    view->OnCommand(InventoryWindow::kIdZoomOut);
    // Zooming back out undoes the step up to rounding, hence the tolerance.
    EXPECT_NEAR(scale(), width, 1e-9);
    view->OnCommand(InventoryWindow::kIdZoomWholePage);
    EXPECT_GT(scale(), width) << "the whole page needs more layout units per pixel than its width";
    view->OnCommand(InventoryWindow::kIdZoomPageWidth);
    // Page width is worked out from the window and not from the last scale, so it returns to the
    // opening value exactly.
    EXPECT_DOUBLE_EQ(scale(), width);

    // Grey around the page, white paper inside the 20-pixel gap.
    const QImage image = view->View().viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::white));
}

} // namespace
} // namespace orvex
