/*
 * Drives the inventory window through its command ids and its open, save, compare and print calls,
 * then checks the list, the page settings, the messages and the files that result. The fixture
 * gives a test its own start directory with copies of the layout and data files, and a helper
 * shows a real window over it. Dialogs, scans and print jobs are replaced by lambdas set on the
 * view, so each must be in place before the call that reaches it. OpenFolder or OpenInventory
 * comes first, because the commands work on the rows and the list these two fill.
 */
#include "inventory/MaterialExport.h"
#include "inventory/MaterialImport.h"
#include "qt/inventory/CDifferencesWindow.h"
#include "qt/inventory/CDlgSetGGrad.h"
#include "qt/inventory/COrvex_TallimarView.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/ColumnFitting.h"
#include "list/view/Pagination.h"
#include "qt/pageview/PageViewPrinting.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/CPrintJob.h"
#include "qt/print/DocumentPrinting.h"
#include "support/Fifo.h"
#include "support/FixtureTree.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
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

#include <cerrno>
#include <cmath>
#include <filesystem>

namespace orvex {
namespace {

// The other fields follow from the name or are fixed, so that a test can predict the cells:
// Row("bild") has the path "/daten/bild.txt". The name carries no extension, which stands apart in
// fileType. The level and the remark are left alone, so they are empty in the list until a test
// sets them.
InventoryRow Row(const std::string& name)
{
    InventoryRow row;
    row.name = name;
    row.path = "/daten/" + name + ".txt";
    row.fileType = ".txt";
    row.sizeText = "12 Byte";
    row.dateText = "01.02.2024";
    return row;
}

// Describes a scan that went well. `opened` has to be set, because a default MediumScanResult
// counts as a medium that could not be opened and OpenFolder then answers NotOpened. The label
// ends up as the window's title.
MediumScanResult ScanOf(std::vector<InventoryRow> rows, std::string label = "ARCHIV_7")
{
    MediumScanResult result;
    result.opened = true;
    result.volumeName = std::move(label);
    result.rows = std::move(rows);
    return result;
}

// Tests keep their view as a local, so it is destroyed before `start` and its directory. The order
// matters: a view that has opened a folder writes its list settings into that directory when it
// goes.
class COrvex_TallimarViewTest : public ::testing::Test {
protected:
    // Runs anew for each test, so what one test writes beside these files cannot reach the next.
    // copy_file without an error code throws when a source is missing, so a wrong source directory
    // shows up here and not as an odd layout later.
    void SetUp() override
    {
        // The shipped layout and data files beside the program.
        for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"})
            std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/" + name, start.File(name));
    }

    // The fixed size gives the page-width zoom a known room to work with, and the wait makes sure
    // the window is laid out before a test grabs its pixels or reads its viewport. Callers that
    // pass a notifier declare it before the view, so that it outlives the window.
    std::unique_ptr<COrvex_TallimarView> MakeView(Notifier& notifier = test::Quiet())
    {
        auto view = std::make_unique<COrvex_TallimarView>(start.Path(), notifier);
        view->resize(900, 700);
        view->show();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that has to return the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    /// The cell texts of the column whose field name is `field`.
    static std::vector<std::string> ListColumn(const COrvex_TallimarView& view, const char* field)
    {
        // Goes through the columns by field name, so a test does not depend on their order in the
        // layout. Without a matching column the result is empty; the tests that read one entry use
        // at(), which then throws instead of reading past the end.
        const PaperList& list = view.Document().GetList();
        std::vector<std::string> texts;
        for (int c = 0; c < list.GetColumnCount(); ++c) {
            if (!list.GetHeader(c).MatchesName(field))
                continue;
            for (int r = 0; r < list.GetRowCount(); ++r)
                texts.push_back(list.GetCellText(c, r));
        }
        return texts;
    }

    /// What a turn of the event loop found while the window worked.
    struct DuringTheWork {
        // The starting values are the opposite of what the tests expect. If the timer never fires,
        // the checks fail instead of passing on values nobody wrote.
        int turns = 0;
        bool busy = false;
        bool waitCursor = false;
        bool printEnabled = true;
        bool closed = true;
        bool whitePaper = true;
        bool zoomed = true;
    };

    /// Arms a timer that looks at `view` at the first turn of the event
    /// loop, which comes only while the view waits for its work.
    static void LookDuringTheWork(COrvex_TallimarView& view, DuringTheWork& seen)
    {
        // The view is the timer's context object, so the call is dropped if the view dies first.
        // `seen` is held by reference and has to live until the timer has fired. A single shot
        // fires once, which is why the tests expect exactly one turn.
        QTimer::singleShot(0, &view, [&view, &seen] {
            ++seen.turns;
            seen.busy = view.IsBusy();
            // overrideCursor() is null when no override is set, so the pointer is tested before
            // its shape is read.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
            seen.printEnabled = view.IsCommandEnabled(COrvex_TallimarView::kIdFilePrint);
            const double scale = view.Document().PageSettings().GetScaleX();
            // Sends the command without asking IsCommandEnabled first: the view itself has to
            // refuse it, as a greyed-out menu item alone would not stop this call. An ignored
            // command leaves the very same double, so the exact comparison is enough.
            view.OnCommand(COrvex_TallimarView::kIdZoomIn);
            seen.zoomed = view.Document().PageSettings().GetScaleX() != scale;
            // close() returns whether the widget accepted the close event, so false means that the
            // view refused to go.
            seen.closed = view.close();
            // grab() paints the viewport at once, so the picture shows what the view would draw in
            // the middle of its work, without waiting for a paint event.
            seen.whitePaper = HasWhite(view.viewport()->grab().toImage());
        });
    }

    // The ground around the page is grey, so a single pure white pixel is taken as proof of paper.
    // Callers pass a grab of the viewport, which leaves out the scroll bars and their colours.
    static bool HasWhite(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::white))
                    return true;
        return false;
    }

    // Qt needs its application object before the first widget is made. As a member of the fixture
    // it is fetched before SetUp and the test body run.
    QApplication& application = test::QtTestApplication();
    test::TempDir start;
};

TEST_F(COrvex_TallimarViewTest, TheWindowTurnsWhileItsListIsFilledButLeavesTheListAlone)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("brief"), Row("bild")}); });
    DuringTheWork fill;
    // Armed directly before the call under test. Nothing in between turns the event loop, so the
    // turn that is counted belongs to OpenFolder.
    LookDuringTheWork(*view, fill);
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);

    EXPECT_EQ(fill.turns, 1) << "the event loop turns during the fill";
    EXPECT_TRUE(fill.busy);
    EXPECT_TRUE(fill.waitCursor);
    EXPECT_FALSE(fill.printEnabled);
    EXPECT_FALSE(fill.zoomed) << "no command reaches the list being filled";
    EXPECT_FALSE(fill.closed) << "the window cannot go while its list is filled";
    EXPECT_FALSE(fill.whitePaper) << "no page is drawn from the list being filled";

    // Afterwards: the list, the page, the commands; the wait cursor is gone.
    EXPECT_EQ(view->Document().GetList().GetRowCount(), 2);
    EXPECT_FALSE(view->IsBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(view->IsCommandEnabled(COrvex_TallimarView::kIdFilePrint));
    EXPECT_TRUE(HasWhite(view->viewport()->grab().toImage()));

    // The refill after "OK" runs the same way.
    view->SetClassificationDialogRunner([&](CDlgSetGGrad& dialog) {
        // The runner takes the place of showing the dialog: it enters the level, calls the handler
        // that sets it, and returns the result code the view would get from the user's "OK".
        dialog.LevelBox().setEditText("VS-NfD");
        dialog.OnSetLevel();
        return static_cast<int>(QDialog::Accepted);
    });
    DuringTheWork refill;
    LookDuringTheWork(*view, refill);
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdSetClassification));
    EXPECT_EQ(refill.turns, 1);
    EXPECT_TRUE(refill.busy);
    EXPECT_TRUE(refill.waitCursor);
    EXPECT_FALSE(refill.whitePaper);
    EXPECT_EQ(ListColumn(*view, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", "VS-NfD"}));
    // The same close() that was refused during the fill succeeds once the work is done.
    EXPECT_TRUE(view->close());
}

TEST_F(COrvex_TallimarViewTest, AListWiderThanThePaperIsOfferedTheFittingBeforeItPrints)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("brief"), Row("bild")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);
    ASSERT_FALSE(ColumnsWiderThanPaper(view->Document())) << "the fill fits the columns to the paper";
    PaperList& list = view->Document().GetList();
    const int name = list.ColumnOfField("Bezeichnung_IDV");
    ASSERT_GE(name, 0);
    // Refers to the header inside the list, not to a copy, so header.GetSize() further down reads
    // the current height. The fitted width is copied into an int, because it has to survive the
    // changes made in the loop.
    const ListHeader& header = list.GetHeader(name);
    const int fittedWidth = header.GetSize().width;
    const int pageWidth = view->Document().PageSettings().GetPageWidth();

    // Widening by a whole page width makes this one column wider than the paper, whatever the
    // others take: fittedWidth + pageWidth is more than pageWidth. The case with "Nein" has to
    // stay last, because the check after the loop reads the width it leaves behind.
    const struct {
        const char* what;
        int widenBy;
        bool answer;
        bool asked;
        bool widerWhenPrinted;
    } cases[] = {
        {"a list that fits", 0, true, false, false},
        {"Ja fits it", pageWidth, true, true, false},
        {"Nein prints it as is", pageWidth, false, true, true},
    };
    for (const auto& c : cases) {
        // As after the user dragged the column's right edge.
        list.GetHeader(name).SetSize(fittedWidth + c.widenBy, header.GetSize().height);
        // Sets the answer for this case and clears the recorded questions. Without that, the
        // question of the second case would still be counted in the third.
        notifier.Reset(c.answer);
        int printed = 0;
        bool widerWhenPrinted = false;
        // The width is measured inside the print runner, at the moment of printing. A fitting that
        // came only after the job would therefore be noticed. The count of one in each case shows
        // that "Nein" refuses the fitting and not the printing.
        view->SetPrintRunner([&](COrvex_TallimarView& printing) {
            ++printed;
            widerWhenPrinted = ColumnsWiderThanPaper(printing.Document());
        });
        EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFilePrint)) << c.what;
        EXPECT_EQ(printed, 1) << c.what;
        EXPECT_EQ(notifier.questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            EXPECT_EQ(notifier.questions[0], COrvex_TallimarView::kFitToPaperQuestion);
        }
        EXPECT_EQ(widerWhenPrinted, c.widerWhenPrinted) << c.what;
    }
    EXPECT_EQ(list.GetHeader(name).GetSize().width, fittedWidth + pageWidth) << "Nein leaves the widths";
}

TEST_F(COrvex_TallimarViewTest, OpenFolderSetsUpScansAndFillsTheList)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    std::vector<std::string> titles;
    view->SetTitleListener([&](const std::string& title) { titles.push_back(title); });
    view->SetScanRunner([](const std::string& folder) {
        EXPECT_EQ(folder, "/media/stick");
        MediumScanResult result = ScanOf({Row("brief"), Row("bild"), Row("notiz")});
        // One folder that cannot be read does not spoil the scan: the three rows are still shown,
        // the result is still Opened, and the folder is named in a single message.
        result.unreadableFolders.push_back({"/daten/zu", EACCES});
        return result;
    });

    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);
    EXPECT_TRUE(view->ScanRequested());
    EXPECT_EQ(titles, std::vector<std::string>{"ARCHIV_7"});
    EXPECT_EQ(view->WindowTitle(), "ARCHIV_7");
    EXPECT_EQ(view->Document().GetList().GetRowCount(), 3);
    EXPECT_EQ(ListColumn(*view, "Bezeichnung_IDV"), (std::vector<std::string>{"brief", "bild", "notiz"}));
    EXPECT_EQ(ListColumn(*view, "Dateiname_IDV").at(1), "/daten/bild.txt");
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("/daten/zu"), std::string::npos);

    // The page-width zoom of the set-up: the least whole scale at which the
    // page fits beside the gaps and the vertical bar.
    const Papersettings& settings = view->Document().PageSettings();
    EXPECT_TRUE(settings.GetDrawAsPage());
    const QScrollBar& bar = *view->verticalScrollBar();
    // The 40 pixels are the 20-pixel gap on both sides. A hidden bar leaves the viewport wider by
    // its own width, so that width is taken off here; the room comes out the same whether or not
    // the bar is showing.
    const int room = view->viewport()->width() - 40 - (bar.isVisible() ? 0 : bar.sizeHint().width());
    const double scale = settings.GetScaleX();
    EXPECT_EQ(scale, std::floor(scale));
    // The scale is layout units per pixel, so a larger scale makes a smaller page. Say the page is
    // 2100 units wide and the room 840 pixels: 2100 / 3 = 700 fits and 2100 / 2 = 1050 does not,
    // so the scale must be 3.
    EXPECT_LE(settings.GetPageWidth() / scale, room);
    // At a scale of 1 this divides by zero in floating point, which gives infinity, and the check
    // still holds: there is no smaller whole scale to try.
    EXPECT_GT(settings.GetPageWidth() / (scale - 1), room);

    // Closing the window writes the list settings for the next medium.
    const std::string listSettings = start.File("MAT_DVInhalt.lst");
    // Checked before the window goes, to show that the file comes from closing it and not from
    // opening the folder.
    EXPECT_FALSE(test::Exists(listSettings));
    view.reset();
    EXPECT_TRUE(test::Exists(listSettings));
}

TEST_F(COrvex_TallimarViewTest, AWindowWithoutScanLoadsNothingAndKeepsTheListSettings)
{
    // Text that is no real settings file, so that any rewriting by the view would change it. The
    // inner block destroys the view before the file is read again, as a write on closing would
    // otherwise be missed.
    const std::string listSettings = start.Write("MAT_DVInhalt.lst", "bisherige Einstellungen");
    {
        auto view = MakeView();
        view->InitialSetUp(); // scanRequested not set
        EXPECT_EQ(view->Document().GetList().GetColumnCount(), 0);
    }
    EXPECT_EQ(test::ReadFile(listSettings), "bisherige Einstellungen");
}

TEST_F(COrvex_TallimarViewTest, ACancelledOrUnopenedScanShowsNothing)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) {
        // The cancelled scan does carry a row, so the empty Rows() below shows that the view drops
        // a partial result and does not merely receive nothing.
        MediumScanResult result = ScanOf({Row("teil")});
        result.cancelled = true;
        return result;
    });
    EXPECT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Cancelled);
    EXPECT_TRUE(view->Rows().empty());
    // A default result has `opened` unset, which is how a scan reports that the medium could not
    // be reached.
    view->SetScanRunner([](const std::string&) { return MediumScanResult{}; });
    EXPECT_EQ(view->OpenFolder("smb://server/freigabe"), COrvex_TallimarView::OpenResult::NotOpened);
    EXPECT_EQ(view->Document().GetList().GetRowCount(), 0);
    EXPECT_TRUE(view->VolumeName().empty());
}

TEST_F(COrvex_TallimarViewTest, TheOwnScanReadsTheFolderInTheBackground)
{
    test::RecordingNotifier notifier;
    test::TempDir medium;
    test::FixtureTree tree(medium.Path());
    tree.File("a/eins.txt", 10);
    tree.File("a/b/zwei.pdf", 3000);
    tree.File("drei", 1);
    auto view = MakeView(notifier);
    // No scan runner is set here, so the view uses its own scan on real files.
    ASSERT_EQ(view->OpenFolder(medium.Path()), COrvex_TallimarView::OpenResult::Opened);
    ASSERT_EQ(view->Rows().size(), 3u);
    std::vector<std::string> names;
    for (const InventoryRow& row : view->Rows())
        names.push_back(row.name + row.fileType);
    // Sorted so that the test does not depend on the order in which the scan delivers the files.
    // "drei" has no extension, so its joined name is just the name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"drei", "eins.txt", "zwei.pdf"}));
    EXPECT_EQ(view->Document().GetList().GetRowCount(), 3);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone after the scan";
}

TEST_F(COrvex_TallimarViewTest, ASavedInventoryFillsTheViewAndSavesAgainToTheSameBytes)
{
    test::RecordingNotifier notifier;
    test::TempDir out;
    // "zweite" stands before "erste" so that a view or an export which sorted the rows would be
    // caught. The remark holds a line break of two characters, which has to survive the export,
    // the import and the second export.
    std::vector<InventoryRow> rows = {Row("zweite"), Row("erste")};
    rows[0].classification = "VS-NfD";
    rows[1].remark = "Zeile 1\r\nZeile 2";
    const std::string record = out.File("archiv.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(record, "ARCHIV_7", rows, notifier), std::nullopt);
    SavedInventory saved;
    ASSERT_EQ(MaterialImport::ImportMaterial(record, saved, notifier), 0);

    auto view = MakeView(notifier);
    std::vector<std::string> titles;
    view->SetTitleListener([&](const std::string& title) { titles.push_back(title); });
    // Hands the inventory over to the view; `saved` must not be read after this.
    view->OpenInventory(std::move(saved));
    EXPECT_EQ(titles, std::vector<std::string>{"ARCHIV_7"});
    // In the saved order, with the levels and remarks.
    EXPECT_EQ(ListColumn(*view, "Bezeichnung_IDV"), (std::vector<std::string>{"zweite", "erste"}));
    EXPECT_EQ(ListColumn(*view, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", ""}));
    EXPECT_EQ(ListColumn(*view, "Bemerkung_IDV").at(1), "Zeile 1\r\nZeile 2");
    // The page header comes from the start directory's data files.
    std::string company;
    // The layout is searched by object name. If no element has it, `company` stays empty and the
    // check below fails, printing the empty text.
    for (const auto& element : view->Inventory().Layout().HeaderElements())
        if (element->GetObjectName() == "FIRMA_GESAMTBLOCK_HD")
            company = element->GetText();
    EXPECT_NE(company.find("Musterfirma"), std::string::npos) << company;
    // A saved inventory has no medium to compare.
    EXPECT_TRUE(view->MediumFolder().empty());
    EXPECT_FALSE(view->IsCommandEnabled(COrvex_TallimarView::kIdFileCompareInventory));

    const std::string again = out.File("wieder.ome");
    view->SetSaveTargetChooser([&](QWidget*) { return again; });
    ASSERT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileSaveAs));
    // The two files have different names and are written one after the other, so equal bytes also
    // mean that neither the file's name nor the time of saving goes into the export.
    EXPECT_EQ(test::ReadFile(again), test::ReadFile(record));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(COrvex_TallimarViewTest, TheComparisonShowsTheDifferencesInAWindowThatSavesThemAsText)
{
    test::RecordingNotifier notifier;
    test::TempDir medium;
    test::FixtureTree tree(medium.Path());
    tree.File("a/eins.txt", 10);
    tree.File("b.txt", 3);
    test::TempDir out;
    const std::string record = out.File("archiv.ome");
    auto view = MakeView(notifier);
    ASSERT_EQ(view->OpenFolder(medium.Path()), COrvex_TallimarView::OpenResult::Opened);
    ASSERT_EQ(view->ExportMaterial(record), 0);
    EXPECT_TRUE(view->IsCommandEnabled(COrvex_TallimarView::kIdFileCompareInventory));
    // Added only after the export, so the record and the medium differ by exactly this file. That
    // is where "1 hinzugekommen, 0 entfernt" comes from.
    tree.File("a/neu.txt", 1);

    // The chooser captures this by reference. Empty, it stands for a cancelled dialog; later
    // assignments change the answer without setting a new chooser.
    std::optional<COrvex_TallimarView::CompareSources> sources;
    view->SetCompareSourcesChooser([&](QWidget*) { return sources; });
    std::vector<CDifferencesWindow*> shown;
    view->SetDifferencesShower([&](CDifferencesWindow* window) { shown.push_back(window); });

    // Cancelled, then a file that is no material export: nothing compared.
    ASSERT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileCompareInventory));
    sources = COrvex_TallimarView::CompareSources{start.File("MAT_DVInhalt.scl"), ""};
    ASSERT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileCompareInventory));
    EXPECT_TRUE(shown.empty());
    // Two commands have run but there is one message: cancelling stays silent, and only the
    // unsuitable file is reported.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("kein Materialexport"), std::string::npos);

    sources = COrvex_TallimarView::CompareSources{record, ""};
    ASSERT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileCompareInventory));
    ASSERT_EQ(shown.size(), 1u);
    // The replaced shower merely records the pointer, so the test takes the window over and
    // deletes it. Declared after the view and the notifier, it is destroyed before both.
    std::unique_ptr<CDifferencesWindow> window(shown[0]);
    EXPECT_FALSE(window->isModal());
    // Ends right after the size, because the rest of the line is not fixed by this test.
    const std::string added = "Hinzugekommen: " + medium.Path() + "/a/neu.txt (1 Byte, ";
    const std::string text = window->TextView().toPlainText().toStdString();
    EXPECT_NE(text.find("Inventar: " + record + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + added), std::string::npos) << text;
    // rfind with position 0 looks only at the beginning, so this is a check for a prefix; what
    // follows the two counts is left open.
    EXPECT_EQ(window->Summary().text().toStdString().rfind("Unterschiede: 1 hinzugekommen, 0 entfernt", 0), 0u);

    // Saved as text with the line ends of the platform's files; a save that
    // cannot be written says so and leaves nothing.
    const std::string saved = out.File("vergleich.txt");
    window->SetTextTargetChooser([&](QWidget*) { return saved; });
    ASSERT_TRUE(window->SaveText());
    std::string expected = window->Report();
    // Turns each "\n" into "\r\n". In "a\nb" the break is at 1; after the insertion it is at 2,
    // and the search goes on from 3. Starting again at 2 would find the same break for ever.
    for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
        expected.insert(at, "\r");
    EXPECT_EQ(test::ReadFile(saved), expected);
    // The folder "fehlt" does not exist, so the file cannot be created there.
    const std::string nowhere = out.File("fehlt/vergleich.txt");
    window->SetTextTargetChooser([&](QWidget*) { return nowhere; });
    notifier.messages.clear();
    EXPECT_FALSE(window->SaveText());
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("Der Vergleich konnte nicht gespeichert werden."), std::string::npos);
    EXPECT_FALSE(test::Exists(nowhere));
}

TEST_F(COrvex_TallimarViewTest, TheChoiceOfTheComparisonAsksWhetherToCompareTheContent)
{
    const auto inventory = [](QWidget*) { return std::string("/x/archiv.ome"); };
    const auto checksums = [](QWidget*) { return std::string("/x/summen"); };
    {
        test::RecordingNotifier no(false);
        // MakeCompareSourcesChooser returns a callable, which is called here straight away with no
        // parent window. It combines the two file choosers with the question, whose answer comes
        // from the notifier.
        const auto sources = COrvex_TallimarView::MakeCompareSourcesChooser(inventory, checksums, no)(nullptr);
        ASSERT_TRUE(sources);
        EXPECT_EQ(sources->inventoryFile, "/x/archiv.ome");
        // The checksum chooser would have returned a path, so an empty field shows that its answer
        // is not used after "Nein".
        EXPECT_EQ(sources->checksumFile, "");
        EXPECT_EQ(no.questions, std::vector<std::string>{COrvex_TallimarView::kChecksumQuestion});
    }
    test::RecordingNotifier yes(true);
    const auto sources = COrvex_TallimarView::MakeCompareSourcesChooser(inventory, checksums, yes)(nullptr);
    ASSERT_TRUE(sources);
    EXPECT_EQ(sources->checksumFile, "/x/summen");
    // Yes, and then no file chosen: no comparison.
    const auto cancelled = COrvex_TallimarView::MakeCompareSourcesChooser(
        [](QWidget*) { return std::string("/x/archiv.ome"); }, [](QWidget*) { return std::string(); }, yes);
    // The whole result is empty, not just its checksum file. Sources without a checksum file mean
    // a comparison that leaves out the content, which is not what a user who said yes and then
    // cancelled has asked for.
    EXPECT_FALSE(cancelled(nullptr));
}

TEST_F(COrvex_TallimarViewTest, ClassificationRefillsTheListOnlyAfterOk)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("a"), Row("b")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);

    // Captured by reference, so one runner plays both dialogs: it sets the level each time and
    // differs only in the code it returns.
    int result = QDialog::Rejected;
    view->SetClassificationDialogRunner([&](CDlgSetGGrad& dialog) {
        dialog.LevelBox().setEditText("VS-NfD");
        dialog.OnSetLevel();
        return result;
    });
    // "Abbrechen" after "Setzen": the rows have the level, the list not yet.
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdSetClassification));
    EXPECT_EQ(view->Rows()[0].classification, "VS-NfD");
    EXPECT_EQ(ListColumn(*view, "GGrad_IDV"), (std::vector<std::string>{"", ""}));

    // The rows have had the level since the first dialog. What "OK" adds is the refill that brings
    // it into the list.
    result = QDialog::Accepted;
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdSetClassification));
    EXPECT_EQ(ListColumn(*view, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", "VS-NfD"}));
}

TEST_F(COrvex_TallimarViewTest, SaveWritesAWorkbookOnlyForNamesEndingInXls)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("liste, (alt) [2]")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);

    std::optional<std::string> target;
    int asked = 0;
    view->SetSaveTargetChooser([&](QWidget*) {
        ++asked;
        return target;
    });
    // The ending is compared with its case: "inventar.XLS" gets the material export just like a
    // name with no ending. The content is checked and not the name, as the file is called what the
    // user chose either way.
    const struct {
        const char* name;
        bool workbook;
    } cases[] = {{"inventar.xls", true}, {"inventar.ome", false}, {"inventar.XLS", false}, {"inventar", false}};
    for (const auto& c : cases) {
        target = start.File(c.name);
        EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileSaveAs));
        const std::string content = test::ReadFile(*target);
        ASSERT_GE(content.size(), 8u) << c.name;
        // An OLE2 compound file starts with D0 CF 11 E0; the export with its root.
        EXPECT_EQ(content.starts_with("\xD0\xCF\x11\xE0"), c.workbook) << c.name;
        // The opposite check to the one above: the export's root name has to be there in the three
        // other files and missing from the workbook, so that no file can pass as both.
        EXPECT_EQ(content.find("ExportDVInhalt") != std::string::npos, !c.workbook) << c.name;
    }
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(notifier.messages.empty());

    // Cancelling the dialog writes nothing.
    target.reset();
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileSaveAs));
    // The dialog did come up a fifth time, so it was the empty answer that ended the save and not
    // a command that had been ignored.
    EXPECT_EQ(asked, 5);
}

TEST_F(COrvex_TallimarViewTest, TheLayoutIsSavedUnderItsOwnMenuItemAndTheWindowStaysTheMediums)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("a")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);
    int inventoryAsked = 0;
    view->SetSaveTargetChooser([&](QWidget*) {
        ++inventoryAsked;
        return std::optional<std::string>();
    });
    std::optional<std::string> layoutTarget = start.File("eigenes.scl");
    // The layout has a chooser of its own. The inventory's chooser above only counts its calls, so
    // a command that took the wrong path would show in inventoryAsked.
    view->SetSaveFileChooser([&](QWidget*, const std::string&) { return layoutTarget; });

    EXPECT_TRUE(view->IsCommandEnabled(COrvex_TallimarView::kIdFileSaveLayoutAs));
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileSaveLayoutAs));
    EXPECT_EQ(inventoryAsked, 0) << "the inventory's save is another command";
    ScriptList saved;
    EXPECT_EQ(saved.LoadFile(*layoutTarget, notifier), 0) << "a layout, loadable again";
    // windowTitle() is the caption kept by QWidget; the view's own WindowTitle() differs from it
    // only in the capital letter.
    EXPECT_EQ(view->windowTitle(), "ARCHIV_7") << "caption and tab keep the volume label";
    EXPECT_TRUE(notifier.messages.empty());

    layoutTarget.reset(); // cancelled: nothing more is written
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFileSaveLayoutAs));
    EXPECT_EQ(view->windowTitle(), "ARCHIV_7");
}

TEST_F(COrvex_TallimarViewTest, TheFooterShowsOnTheScreenAsOnPaperBeforeAndAfterAJob)
{
    auto view = MakeView();
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("a")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);
    ASSERT_TRUE(view->Document().PageSettings().GetFooterEnable()) << "the page as it will print";

    int printed = 0;
    view->SetPrintRunner([&](COrvex_TallimarView& printing) {
        EXPECT_EQ(&printing, view.get());
        ++printed;
    });
    EXPECT_TRUE(view->OnCommand(COrvex_TallimarView::kIdFilePrint));
    EXPECT_EQ(printed, 1);

    // A4 at 300 dots per inch: 210 mm / 25.4 * 300 is about 2480 and 297 mm gives about 3508. The
    // same numbers go to Begin as the size of the sheet.
    QImage paper(2480, 3508, QImage::Format_RGB32);
    QPainter painter(&paper);
    QtDeviceContext dc(painter, /*printing=*/true);
    EXPECT_EQ(view->Printing().Footer(), FooterOnPaper::Always);
    // A job runs as Begin, PrintPage for a page counted from 0, then End. The print command is
    // disabled from Begin until End, so a job left open would keep the user from starting another.
    const int pages = view->Printing().Begin(dc, PhysicalPage{2480, 3508, 0, 0});
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(view->Document().PageSettings().GetFooterEnable());
    EXPECT_FALSE(view->IsCommandEnabled(COrvex_TallimarView::kIdFilePrint));
    view->Printing().PrintPage(dc, 0);
    view->Printing().End();
    EXPECT_TRUE(view->Document().PageSettings().GetFooterEnable());
    EXPECT_TRUE(view->IsCommandEnabled(COrvex_TallimarView::kIdFilePrint));

    // A sheet without size starts no job and leaves the footer as it was.
    EXPECT_EQ(view->Printing().Begin(dc, PhysicalPage{}), 0);
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_TRUE(view->Document().PageSettings().GetFooterEnable());
}

TEST_F(COrvex_TallimarViewTest, TheScreenBreaksThePagesAsThePdfDoesAtEveryZoom)
{
    // Names, paths and levels of every length, so that rows wrap to one,
    // two or more lines and a small difference in measuring would move a
    // page break.
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 300; ++i) {
        // 37 and 53 have no common factor, so the lengths run through all values from 0 to 52
        // before they repeat: 0, 37, 21, 5 and so on. The path does the same with 11 and 90. 300
        // rows are enough for both cycles, and the number at the end keeps the names distinct.
        InventoryRow row = Row("datei_" + std::string(static_cast<std::size_t>((i * 37) % 53), 'w') + std::to_string(i));
        row.path = "/archiv/" + std::string(static_cast<std::size_t>((i * 11) % 90), 'm') + "/" + row.name;
        // Rows 0, 3, 6 and so on get the longer level, so this column also varies in how much room
        // it needs.
        row.classification = i % 3 ? "VS-NfD" : "NATO-Restricted CCI";
        rows.push_back(row);
    }
    auto view = MakeView();
    view->SetScanRunner([&](const std::string&) { return ScanOf(rows); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);

    // Counts the pages on a fresh screen context at the current zoom. The lambda returns by value,
    // so each result is a copy that the next count cannot change.
    auto screenPages = [&] {
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        QtDeviceContext dc(painter);
        CountPages(view->Document(), dc);
        return view->Document().GetList().Pages();
    };
    view->ZoomPageWidth();
    const auto pageWidth = screenPages();
    view->ZoomIn();
    view->ZoomIn();
    const auto zoomedIn = screenPages();
    view->ZoomWholePage();
    const auto wholePage = screenPages();
    // With a single page the comparisons below would hold without testing a break, so the list has
    // to run over several.
    ASSERT_GT(pageWidth.size(), 3u);

    test::TempDir out;
    QPdfWriter pdf(QString::fromStdString(out.File("liste.pdf")));
    // Size and orientation are set before the painter begins the document, so that they hold from
    // its first page on.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    QPainter painter(&pdf);
    std::vector<PaperList::PageRange> printed;
    {
        QtDeviceContext dc(painter, /*printing=*/true);
        ASSERT_EQ(view->Printing().Begin(dc, PhysicalPageOf(pdf)), static_cast<int>(pageWidth.size()));
        // Read while the job is open, so that these are the breaks made for the PDF and not ones
        // counted again for the screen.
        printed = view->Document().GetList().Pages();
        view->Printing().End();
    }

    EXPECT_EQ(zoomedIn, pageWidth);
    EXPECT_EQ(wholePage, pageWidth);
    EXPECT_EQ(printed, pageWidth);

    // The window counts every page, and the print dialog offers them.
    view->viewport()->repaint();
    EXPECT_EQ(view->PageCount(), static_cast<int>(pageWidth.size()));
    EXPECT_EQ(view->Printing().PagesOffered(), static_cast<int>(pageWidth.size()));
}

TEST_F(COrvex_TallimarViewTest, ZoomCommandsAndTheDrawnPage)
{
    auto view = MakeView();
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("a"), Row("b")}); });
    ASSERT_EQ(view->OpenFolder("/media/stick"), COrvex_TallimarView::OpenResult::Opened);
    auto scale = [&] { return view->Document().PageSettings().GetScaleX(); };
    const double width = scale();
    for (int id : {COrvex_TallimarView::kIdZoomIn, COrvex_TallimarView::kIdZoomOut,
                   COrvex_TallimarView::kIdZoomWholePage, COrvex_TallimarView::kIdZoomPageWidth})
        EXPECT_TRUE(view->IsCommandEnabled(id)) << id;
    view->OnCommand(COrvex_TallimarView::kIdZoomIn);
    // Zooming in divides the scale by 1.1, as fewer layout units per pixel make a larger page: 11
    // would become 10. Zooming out multiplies it back, which can leave a rounding error, hence the
    // tolerance in the check after it.
    EXPECT_DOUBLE_EQ(scale(), width / 1.1);
    view->OnCommand(COrvex_TallimarView::kIdZoomOut);
    EXPECT_NEAR(scale(), width, 1e-9);
    view->OnCommand(COrvex_TallimarView::kIdZoomWholePage);
    EXPECT_GT(scale(), width) << "the whole page needs more layout units per pixel than its width";
    view->OnCommand(COrvex_TallimarView::kIdZoomPageWidth);
    // The page-width zoom works the scale out from the window and not from the zoom before it, so
    // it returns to the starting value exactly.
    EXPECT_DOUBLE_EQ(scale(), width);

    // Grey around the page, white paper inside the 20-pixel gap.
    const QImage image = view->viewport()->grab().toImage();
    // With the page-width zoom just set, (5, 5) lies within the 20-pixel gap and (25, 25) five
    // pixels inside the sheet.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::white));
}

TEST_F(COrvex_TallimarViewTest, WithChecksumsEveryFileIsReadAndTheFileGoesWhereTheUserSays)
{
    test::RecordingNotifier notifier;
    test::TempDir medium;
    test::FixtureTree tree(medium.Path());
    // The names are chosen to be awkward: a lone byte E4 is not valid UTF-8 and must reach the
    // checksum file unchanged, a backslash needs escaping there, and an empty file still has a
    // checksum.
    tree.Text("alt\xE4.txt", "Windows");
    tree.Text("a\\b/c", "Rückstrich");
    tree.Text("leer", "");
    // Opening a pipe to read waits until someone writes to it, so a checksum run that opened this
    // one would hang. The check that Rescues() is 0 stands for the run leaving it alone.
    test::WatchedFifo fifo(tree.Path("pipe"), std::chrono::milliseconds(500));
    test::TempDir records;
    auto view = MakeView(notifier);
    struct Asked {
        std::string proposal;
        bool waitCursor;
        int rows;
    };
    std::vector<Asked> asked;
    view->SetChecksumTargetChooser([&](QWidget*, const std::string& proposal) {
        // Notes what the user would see at the moment the dialog appears. The entry is added
        // before the size is looked at, so a size of 1 means the first call.
        asked.push_back({proposal, QGuiApplication::overrideCursor() != nullptr,
                         view->Document().GetList().GetRowCount()});
        // The first choice lies in a folder that is not there.
        return asked.size() == 1 ? records.File("fehlt/summen.sha256") : records.File("summen.sha256");
    });

    ASSERT_EQ(view->OpenFolder(medium.Path(), /*checksums=*/true), COrvex_TallimarView::OpenResult::Opened);
    EXPECT_EQ(view->Rows().size(), 4u) << "the pipe is a file of the inventory all the same";
    // In the inventory's order, by the bytes of the paths on disk.
    EXPECT_EQ(test::ReadFile(records.File("summen.sha256")),
              "\\" + Sha256Hex("Rückstrich") + "  a\\\\b/c\n" + Sha256Hex("Windows") + "  alt\xE4.txt\n" +
                  Sha256Hex("") + "  leer\n");
    EXPECT_EQ(fifo.Rescues(), 0);

    ASSERT_EQ(asked.size(), 2u) << "a failed write asks again";
    for (const Asked& a : asked) {
        EXPECT_TRUE(a.proposal.ends_with(".sha256")) << a.proposal;
        EXPECT_FALSE(a.waitCursor) << "the wait is over when the dialog asks";
        EXPECT_EQ(a.rows, 4) << "the list shows when the dialog asks";
    }
    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[0], "Eine Datei konnte nicht gelesen werden; die Prüfsummendatei enthält für sie "
                                    "keine Prüfsumme:\npipe (eine benannte Pipe, keine gewöhnliche Datei)");
    EXPECT_NE(notifier.messages[1].find("fehlt"), std::string::npos) << notifier.messages[1];
    // A failed write leads back to the file dialog and not to the question about discarding, which
    // belongs to a cancelled dialog.
    EXPECT_TRUE(notifier.questions.empty());

    // Without the check box nothing is read and nothing asked.
    asked.clear();
    ASSERT_EQ(view->OpenFolder(medium.Path()), COrvex_TallimarView::OpenResult::Opened);
    EXPECT_TRUE(asked.empty());
}

TEST_F(COrvex_TallimarViewTest, ChecksumsAreDiscardedOnlyWhenTheUserSaysSo)
{
    const std::vector<FileChecksum> checksums = {{"a", Sha256Hex("a"), 0, {}}};
    test::TempDir records;
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    // With "Nein" the first dialog is cancelled, the question answered, and the second dialog
    // gives a file: two dialogs, and true is returned. With "Ja" it ends after the first one with
    // false and no file.
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "Ja: discarded" : "Nein: the dialog comes again");
        notifier.Reset(discard);
        int asked = 0;
        view->SetChecksumTargetChooser([&](QWidget*, const std::string&) -> std::optional<std::string> {
            if (++asked == 1)
                return std::nullopt;
            return records.File("a.sha256");
        });
        EXPECT_EQ(view->SaveChecksums(checksums), !discard);
        EXPECT_EQ(notifier.questions, std::vector<std::string>{COrvex_TallimarView::kDiscardChecksumsQuestion});
        EXPECT_EQ(asked, discard ? 1 : 2);
        EXPECT_EQ(test::Exists(records.File("a.sha256")), !discard);
        // Clears away the file of the first round, or the second would find it and take it for its
        // own. Removing a file that is not there is no error.
        std::filesystem::remove(records.File("a.sha256"));
    }
    // A volume label may contain a slash, which would make a folder of its first part, so it
    // becomes an underscore. A medium without a known label gets a fixed name instead.
    EXPECT_EQ(COrvex_TallimarView::ChecksumFileName("STICK/2"), "STICK_2.sha256");
    EXPECT_EQ(COrvex_TallimarView::ChecksumFileName(MediumScan::UnknownVolume), "Prüfsummen.sha256");
}

TEST_F(COrvex_TallimarViewTest, CancelledChecksumsLeaveTheInventoryOpenAndSaveNoFile)
{
    test::RecordingNotifier notifier;
    auto view = MakeView(notifier);
    view->SetScanRunner([](const std::string&) { return ScanOf({Row("a"), Row("b")}); });
    view->SetChecksumRunner([](const MediumScanResult& scan) {
        EXPECT_EQ(scan.rows.size(), 2u);
        // "a" is finished and "b" is marked ECANCELED. One such entry is enough to treat the whole
        // run as cancelled: the good checksum of "a" is not offered for saving either, and the
        // user gets one message in place of the dialog.
        return std::vector<FileChecksum>{{"a", Sha256Hex("a"), 0, {}}, {"b", "", ECANCELED, "nicht gelesen (abgebrochen)"}};
    });
    bool asked = false;
    view->SetChecksumTargetChooser([&](QWidget*, const std::string&) {
        asked = true;
        return std::optional<std::string>();
    });
    ASSERT_EQ(view->OpenFolder("/media/stick", /*checksums=*/true), COrvex_TallimarView::OpenResult::Opened);
    EXPECT_EQ(view->Document().GetList().GetRowCount(), 2);
    EXPECT_FALSE(asked);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{COrvex_TallimarView::kChecksumsCancelledText});
}

} // namespace
} // namespace orvex
