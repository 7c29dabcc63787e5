/*
 * Drives an InventoryController through whole user flows: opening a medium or a saved record,
 * saving, printing, classifying, closing, checksums and comparing. Scripted dialogs, a fake window
 * and a recording notifier stand in for the user interface; a test sets the answers, calls the
 * controller and then reads what was asked, told and shown. The media are real temporary folders,
 * read through a lister that can refuse chosen folders. Script and logs belong to the fixture and
 * carry over from one call to the next, so tests with several cases reset them in between.
 */
#include "inventory/InventoryController.h"

#include "inventory/MaterialExport.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/view/ColumnFitting.h"
#include "support/Fifo.h"
#include "support/FixtureTree.h"
#include "support/InventoryRows.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/TestDevice.h"
#include "platform/PosixDirectoryLister.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <thread>

namespace orvex {
namespace {

/// Answers every dialog from a script and records what the flows asked and
/// told, and what the controller was doing at each beat of a wait.
class ScriptedDialogs : public InventoryDialogs {
public:
    // Keeps an index into the wait logs instead of a reference, because a later wait appends to
    // that vector and may move its elements.
    class ScriptedWait : public WorkWait {
    public:
        ScriptedWait(ScriptedDialogs& dialogs, std::size_t index) : dialogs_(dialogs), index_(index) {}
        // The order matters: onBeat runs before cancelWhen is asked, and false tells the
        // controller to stop. Reading the last text is valid because Wait stores the starting text
        // first, so the log of a wait starts with one entry.
        bool Beat() override
        {
            ++dialogs_.beats;
            if (dialogs_.onBeat)
                dialogs_.onBeat();
            return !(dialogs_.cancelWhen && dialogs_.cancelWhen(dialogs_.waits[index_].texts.back()));
        }
        void SetText(const std::string& text) override { dialogs_.waits[index_].texts.push_back(text); }
        // Adds to the same log as SetText and opens no new one, so work that goes on in a running
        // wait still counts as one wait. The flag is ignored.
        void GoOn(const std::string& text, bool) override { dialogs_.waits[index_].texts.push_back(text); }

    private:
        ScriptedDialogs& dialogs_;
        std::size_t index_;
    };

    // The question is recorded before the answer is looked up, so one that the test did not script
    // still shows in the log. It then gets a No.
    bool Ask(const std::string& question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Inform(const std::string& message) override { messages.push_back(message); }
    SaveChoice AskSaveChanges(const std::string& question) override
    {
        saveQuestions.push_back(question);
        return saveChoice;
    }
    std::optional<std::string> ChooseSaveTarget() override { return saveTarget; }
    std::optional<std::string> ChooseLayoutTarget() override { return layoutTarget; }
    // A scripted nullopt and an exhausted queue both mean that the dialog was closed without a
    // name. The explicit nullopt lets a test close the first dialog and still name a file in the
    // next one.
    std::optional<std::string> ChooseChecksumTarget(const std::string& proposedName) override
    {
        proposals.push_back(proposedName);
        if (checksumTargets.empty())
            return std::nullopt;
        std::optional<std::string> target = checksumTargets.front();
        checksumTargets.pop_front();
        return target;
    }
    std::string ChooseComparedInventory() override { return comparedInventory; }
    std::string ChooseChecksumFile() override { return checksumFile; }
    // The script edits the rows in place, and the copy taken before tells whether anything
    // changed. With OK and untouched rows, accepted is true and changed false; with Abbrechen
    // after an edit, both are false although the rows now differ. The disposal callback only notes
    // the thread it is run on.
    ClassificationAnswer EditClassification(std::vector<InventoryRow>& rows) override
    {
        ClassificationAnswer answer;
        const std::vector<InventoryRow> before = rows;
        answer.accepted = classify && classify(rows);
        answer.changed = answer.accepted && rows != before;
        answer.disposeBeside = [this] { disposedOn = std::this_thread::get_id(); };
        return answer;
    }
    void ShowDifferences(const ComparisonReport& report) override { differences.push_back(report); }
    void Print() override
    {
        ++printed;
        if (onPrint)
            onPrint();
    }
    // The starting text becomes the first entry of the new log. The returned wait refers back to
    // these dialogs and must not outlive them.
    std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string& text, bool) override
    {
        waits.push_back({title, {text}});
        return std::make_unique<ScriptedWait>(*this, waits.size() - 1);
    }

    struct WaitLog {
        std::string title;
        std::vector<std::string> texts;
    };

    // The script.
    std::deque<bool> answers;
    // Cancel by default, so a test that forgets to script a choice does not close the window or
    // write a file.
    SaveChoice saveChoice = SaveChoice::Cancel;
    std::optional<std::string> saveTarget;
    std::optional<std::string> layoutTarget;
    std::deque<std::optional<std::string>> checksumTargets;
    std::string comparedInventory;
    std::string checksumFile;
    // Returns whether OK was pressed; left unset, the dialog counts as cancelled.
    std::function<bool(std::vector<InventoryRow>&)> classify;
    std::function<void()> onPrint;
    std::function<void()> onBeat;
    /// Cancels a wait whose latest text it is true for.
    std::function<bool(const std::string& text)> cancelWhen;

    // What happened.
    std::vector<std::string> questions;
    std::vector<std::string> saveQuestions;
    std::vector<std::string> messages;
    std::vector<std::string> proposals;
    std::vector<ComparisonReport> differences;
    std::vector<WaitLog> waits;
    // Stays the id of no thread until a disposal runs, which is how a test tells that none took
    // place.
    std::thread::id disposedOn;
    int printed = 0;
    int beats = 0;
};

/// A window that measures on the test device and logs what it was told.
class FakeWindow : public InventoryController::Window {
public:
    // Counted apart from the events, so that the exact event lists the tests expect do not depend
    // on it.
    void CloseEditor() override { ++editorClosed; }
    int ClientWidth() const override { return 900; }
    int ClientHeight() const override { return 700; }
    // Checks that the controller measures with the client size this window reported. The device is
    // a local, so the work must finish before this returns and must not keep a reference to it.
    void MeasureOn(int width, int height, const std::function<void(DeviceContext&)>& work) const override
    {
        EXPECT_EQ(width, 900);
        EXPECT_EQ(height, 700);
        test::TestDevice screen;
        work(screen);
    }
    void CountScreenPages(DeviceContext&) override { ++pagesCounted; }
    void ShowNewLayout() override { events.push_back("layout"); }
    void ListBusy(const std::string& text) override { events.push_back("busy: " + text); }
    void ListReady() override { events.push_back("ready"); }
    void TitleChanged(const std::string& title) override { events.push_back("title: " + title); }

    int editorClosed = 0;
    int pagesCounted = 0;
    std::vector<std::string> events;
};

using test::Record;
using test::Row;

// Dialogs, window and notifier are members, while the tests hold their controllers as locals. A
// controller is therefore destroyed before the objects it refers to, even when its destructor
// still writes settings.
class InventoryControllerTest : public ::testing::Test {
protected:
    // The root is resolved to its canonical path so that comparisons with paths from the
    // controller do not fail over a symbolic link in the temporary folder. The volume is mounted
    // at exactly this root, hence inventory paths such as /a/neu.txt start below it.
    InventoryControllerTest()
        : root(std::filesystem::canonical(medium.Path()).string()), tree(root), lister(disk),
          volumes(VolumeInfo{root, "ARCHIV_7", "vfat", DriveKind::Removable})
    {
        // The shipped layout and data files beside the program.
        for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"})
            std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/" + name, start.File(name));
    }

    /// A controller that reads the medium of `tree` as the volume ARCHIV_7.
    std::unique_ptr<InventoryController> Make()
    {
        // Each call gives a new controller on the same dialogs, window and notifier, whose logs go
        // on from the last one.
        return std::make_unique<InventoryController>(test::ContextFor(start.Path()), dialogs, window, notifier, &lister,
                                                     &volumes);
    }

    /// The cell texts of the column whose field name is `field`.
    static std::vector<std::string> ListColumn(const InventoryController& controller, const char* field)
    {
        const PaperList& list = controller.Inventory().Layout().GetList();
        std::vector<std::string> texts;
        // A negative column leaves the loop unentered and gives an empty result, the same as a
        // list without rows. Tests should therefore expect a size or texts, not just emptiness.
        const int column = list.ColumnOfField(field);
        for (int r = 0; column >= 0 && r < list.GetRowCount(); ++r)
            texts.push_back(list.GetCellText(column, r));
        return texts;
    }

    // The order of these members counts, because they are initialised as declared: root needs
    // medium, tree needs root, and lister needs disk.
    test::TempDir start;
    test::TempDir medium;
    const std::string root;
    test::FixtureTree tree;
    PosixDirectoryLister disk;
    test::RefusingDirectoryLister lister;
    test::FixedVolumeQuery volumes;
    ScriptedDialogs dialogs;
    FakeWindow window;
    /// What the controller's engine work tells the user.
    test::RecordingNotifier notifier;
};

// Four files are created but one lies in the refused folder, so three rows are expected. The
// refusal must not stop the scan; it comes as a single message naming the folder.
TEST_F(InventoryControllerTest, OpenMediumSetsUpScansFillsAndTellsTheUnreadableFoldersAfterwards)
{
    tree.File("brief.txt", 12);
    tree.File("bild.png", 3000);
    tree.File("a/notiz", 1);
    tree.File("zu/geheim", 1);
    lister.Refuse(root + "/zu", EACCES);
    auto controller = Make();
    std::vector<bool> busyAtBeat;
    // Runs inside OpenMedium, where the controller is already assigned; the samples are judged
    // after the call has returned.
    dialogs.onBeat = [&] { busyAtBeat.push_back(controller->IsBusy()); };

    ASSERT_EQ(controller->OpenMedium(root), InventoryController::OpenResult::Opened);
    // The whole sequence is fixed: layout first, then the title, and the fill bracketed by busy
    // and ready.
    EXPECT_EQ(window.events, (std::vector<std::string>{"layout", "title: ARCHIV_7",
                                                       std::string("busy: ") + InventoryController::kFillingText,
                                                       "ready"}));
    EXPECT_EQ(ListColumn(*controller, "Bezeichnung_IDV").size(), 3u);
    EXPECT_EQ(controller->MediumFolder(), root);
    EXPECT_TRUE(controller->CanCompare());
    EXPECT_FALSE(controller->IsBusy());
    // One wait for the scan and the fill, busy at every beat.
    ASSERT_EQ(dialogs.waits.size(), 1u);
    EXPECT_EQ(dialogs.waits[0].title, InventoryController::kOpenTitle);
    EXPECT_EQ(dialogs.waits[0].texts.back(), InventoryController::kFillingText);
    ASSERT_FALSE(busyAtBeat.empty());
    EXPECT_EQ(std::count(busyAtBeat.begin(), busyAtBeat.end(), false), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("/zu"), std::string::npos) << dialogs.messages[0];
}

TEST_F(InventoryControllerTest, AScanThatIsCancelledOrFindsNoFolderShowsNothing)
{
    // One case stops at the first beat of the wait, the other names something that is not a local
    // folder. They give different results but must leave the same empty state.
    const struct {
        const char* what;
        std::string folder;
        bool cancel;
        InventoryController::OpenResult result;
    } cases[] = {
        {"Abbrechen during the scan", root, true, InventoryController::OpenResult::Cancelled},
        {"no local folder", "smb://server/freigabe", false, InventoryController::OpenResult::NotOpened},
    };
    tree.File("brief.txt", 12);
    for (const auto& c : cases) {
        window.events.clear();
        auto controller = Make();
        dialogs.cancelWhen = [&](const std::string&) { return c.cancel; };
        EXPECT_EQ(controller->OpenMedium(c.folder), c.result) << c.what;
        EXPECT_TRUE(controller->Rows().empty()) << c.what;
        EXPECT_TRUE(controller->VolumeName().empty()) << c.what;
        // Only the layout was set up. No title and no busy or ready means that the flow ended
        // before any volume was taken over or a fill begun.
        EXPECT_EQ(window.events, std::vector<std::string>{"layout"}) << c.what;
        EXPECT_FALSE(controller->IsBusy()) << c.what;
    }
}

TEST_F(InventoryControllerTest, OnlyAListThatWasSetUpWritesTheListSettings)
{
    // Marker text in place of real settings, so any write by a controller can be seen.
    const std::string listSettings = start.Write("MAT_DVInhalt.lst", "bisherige Einstellungen");
    // Created and destroyed at once without opening anything; its destructor must leave the marker
    // alone.
    Make().reset();
    EXPECT_EQ(test::ReadFile(listSettings), "bisherige Einstellungen") << "a window that never opened";
    auto controller = Make();
    controller->OpenRecord(Record({Row("a")}));
    // The controller has to be gone before the file is read, because the check is about what its
    // end leaves behind.
    controller.reset();
    EXPECT_NE(test::ReadFile(listSettings), "bisherige Einstellungen");
}

TEST_F(InventoryControllerTest, ARecordShowsInItsSavedOrderAndSavesAgainToTheSameBytes)
{
    test::TempDir out;
    // The names are out of alphabetical order on purpose: a list that sorted them on loading would
    // fail the checks below.
    std::vector<InventoryRow> rows = {Row("zweite"), Row("erste")};
    rows[0].classification = "VS-NfD";
    // A remark of two lines with CR LF, which has to survive export, import, display and the
    // second export unchanged.
    rows[1].remark = "Zeile 1\r\nZeile 2";
    const std::string record = out.File("archiv.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(record, "ARCHIV_7", rows, notifier), std::nullopt);
    SavedInventory saved;
    // Zero means success here, while the export above reports success with an empty optional.
    ASSERT_EQ(MaterialImport::ImportMaterial(record, saved, notifier), 0);

    auto controller = Make();
    controller->OpenRecord(std::move(saved));
    EXPECT_EQ(ListColumn(*controller, "Bezeichnung_IDV"), (std::vector<std::string>{"zweite", "erste"}));
    EXPECT_EQ(ListColumn(*controller, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", ""}));
    EXPECT_EQ(ListColumn(*controller, "Bemerkung_IDV").at(1), "Zeile 1\r\nZeile 2");
    // The second event, because the layout comes before the title.
    EXPECT_EQ(window.events.at(1), "title: ARCHIV_7");
    EXPECT_FALSE(controller->CanCompare()) << "a record has no medium to compare";

    dialogs.saveTarget = out.File("wieder.ome");
    controller->Save();
    // Comparing whole files also covers the row order and the line ends within the remark.
    EXPECT_EQ(test::ReadFile(*dialogs.saveTarget), test::ReadFile(record));
    EXPECT_TRUE(notifier.messages.empty());
}

// The choice follows the exact ending and its case: inventar.XLS and a name without an ending both
// get the material export.
TEST_F(InventoryControllerTest, SaveWritesAWorkbookOnlyForNamesEndingInXls)
{
    auto controller = Make();
    controller->OpenRecord(Record({Row("liste, (alt) [2]")}));
    const struct {
        const char* name;
        bool workbook;
    } cases[] = {{"inventar.xls", true}, {"inventar.ome", false}, {"inventar.XLS", false}, {"inventar", false}};
    for (const auto& c : cases) {
        dialogs.saveTarget = start.File(c.name);
        controller->Save();
        const std::string content = test::ReadFile(*dialogs.saveTarget);
        // Stops at an empty or truncated file, which would otherwise pass the signature check in
        // the cases that expect no workbook.
        ASSERT_GE(content.size(), 8u) << c.name;
        // An OLE2 compound file starts with D0 CF 11 E0; the export with its root.
        EXPECT_EQ(content.starts_with("\xD0\xCF\x11\xE0"), c.workbook) << c.name;
        // Together with the check before it, this demands exactly one of the two formats for each
        // name.
        EXPECT_EQ(content.find("ExportDVInhalt") != std::string::npos, !c.workbook) << c.name;
    }
    EXPECT_TRUE(notifier.messages.empty());

    // Cancelled: nothing written.
    dialogs.saveTarget.reset();
    const int closedBefore = window.editorClosed;
    controller->Save();
    EXPECT_EQ(window.editorClosed, closedBefore + 1) << "an edit in place ends before the save";
}

TEST_F(InventoryControllerTest, TheLayoutIsSavedLoadableAndTheInventoryKeepsItsTitle)
{
    auto controller = Make();
    controller->OpenRecord(Record({Row("a")}));
    // A copy taken before the save; comparing the full list later catches any extra event,
    // whichever it is.
    const std::vector<std::string> events = window.events;
    dialogs.layoutTarget = start.File("eigenes.scl");
    controller->SaveLayout();
    // A separate list loads the file, so the check rests on what was written and not on the
    // controller's own layout.
    ScriptList saved{test::ShippedWords()};
    EXPECT_EQ(saved.LoadFile(*dialogs.layoutTarget, test::TempFolder(), notifier), 0);
    EXPECT_EQ(window.events, events) << "no new title, no refill";
    dialogs.layoutTarget.reset();
    controller->SaveLayout(); // cancelled
    EXPECT_EQ(window.events, events);
}

TEST_F(InventoryControllerTest, AListWiderThanThePaperIsOfferedTheFittingBeforeItPrints)
{
    auto controller = Make();
    controller->OpenRecord(Record({Row("brief"), Row("bild")}));
    ScriptList& layout = controller->Inventory().Layout();
    // Precondition of the table below: without a list that fits at first, the case that expects no
    // question would prove nothing.
    ASSERT_FALSE(ColumnsWiderThanPaper(layout)) << "the fill fits the columns to the paper";
    PaperList& list = layout.GetList();
    const int name = list.ColumnOfField("Bezeichnung_IDV");
    ASSERT_GE(name, 0);
    const int fittedWidth = list.GetHeader(name).GetSize().width;
    const int height = list.GetHeader(name).GetSize().height;
    // Widening one column by a full page width makes the list too wide whatever the other columns
    // take.
    const int pageWidth = layout.PageSettings().GetPageWidth();

    // The first case scripts a Yes that must stay unused. The case with Nein comes last because
    // the check after the loop reads the width it leaves behind.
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
        list.GetHeader(name).SetSize(fittedWidth + c.widenBy, height);
        dialogs.questions.clear();
        // Assigning replaces the queue, which also drops an answer that the case before did not
        // use.
        dialogs.answers = {c.answer};
        dialogs.printed = 0;
        bool widerWhenPrinted = false;
        // Sampled while printing, since only then can one tell whether the columns were fitted
        // before the print or after it.
        dialogs.onPrint = [&] { widerWhenPrinted = ColumnsWiderThanPaper(layout); };
        controller->Print();
        EXPECT_EQ(dialogs.printed, 1) << c.what;
        EXPECT_EQ(dialogs.questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            EXPECT_EQ(dialogs.questions[0], InventoryController::kFitToPaperQuestion);
        }
        EXPECT_EQ(widerWhenPrinted, c.widerWhenPrinted) << c.what;
    }
    EXPECT_EQ(list.GetHeader(name).GetSize().width, fittedWidth + pageWidth) << "Nein leaves the widths";
}

TEST_F(InventoryControllerTest, ClassificationRefillsTheListOnlyAfterOkAndDisposesBesideTheWindow)
{
    auto controller = Make();
    controller->OpenRecord(Record({Row("a"), Row("b")}));
    bool ok = false;
    // Captures ok by reference, so the same script acts as Abbrechen first and as OK once the flag
    // is set.
    dialogs.classify = [&](std::vector<InventoryRow>& rows) {
        for (InventoryRow& row : rows)
            row.classification = "VS-NfD";
        return ok;
    };
    // "Abbrechen" (in this script after the rows were changed): no refill.
    controller->Classify();
    EXPECT_EQ(ListColumn(*controller, "GGrad_IDV"), (std::vector<std::string>{"", ""}));
    // Still the id of no thread, so the disposal callback was not run.
    EXPECT_EQ(dialogs.disposedOn, std::thread::id()) << "nothing to dispose without a refill";

    ok = true;
    // Drops the events from opening the record, so that the list below holds only what the refill
    // causes.
    window.events.clear();
    controller->Classify();
    EXPECT_EQ(ListColumn(*controller, "GGrad_IDV"), (std::vector<std::string>{"VS-NfD", "VS-NfD"}));
    EXPECT_EQ(window.events, (std::vector<std::string>{std::string("busy: ") + InventoryController::kFillingText,
                                                       "ready"}));
    EXPECT_NE(dialogs.disposedOn, std::thread::id());
    // The test calls the controller on its own thread, so a different id proves that the disposal
    // ran beside it.
    EXPECT_NE(dialogs.disposedOn, std::this_thread::get_id()) << "the dialog's leftovers go on the fill's thread";
}

TEST_F(InventoryControllerTest, OnlyAChangedInventoryAsksToBeSavedOnCloseAndKeepsTheWindowUnlessDone)
{
    auto controller = Make();
    EXPECT_FALSE(controller->HasInventory()) << "a new window has nothing to save or print";
    EXPECT_TRUE(controller->ConfirmClose());
    controller->OpenRecord(Record({Row("a"), Row("b")}));
    EXPECT_TRUE(controller->HasInventory());

    // "OK" without a change, and "Abbrechen", change nothing to save.
    dialogs.classify = [](std::vector<InventoryRow>&) { return true; };
    controller->Classify();
    EXPECT_FALSE(controller->IsModified());
    EXPECT_TRUE(controller->ConfirmClose());
    EXPECT_TRUE(dialogs.saveQuestions.empty());

    // Changes one row and presses OK, which is what sets the modified state that the cases below
    // start from.
    dialogs.classify = [](std::vector<InventoryRow>& rows) {
        rows[1].classification = "VS-NfD";
        return true;
    };
    controller->Classify();
    ASSERT_TRUE(controller->IsModified());

    using Choice = InventoryDialogs::SaveChoice;
    const std::string written = start.File("inventar.ome");
    // The cases share one modified controller, and none of them may clear that state; even
    // Verwerfen leaves it set. So each case starts with changes to save and brings up the question
    // again.
    const struct {
        Choice choice;
        // Cancel and Discard get a valid target as well. If either of them saved by mistake, the
        // file would exist and the check after the loop would fail.
        std::optional<std::string> target;
        bool closes;
        bool modifiedAfter;
        const char* why;
    } cases[] = {
        {Choice::Cancel, written, false, true, "Abbrechen keeps the window and the changes"},
        {Choice::Save, std::nullopt, false, true, "a save dialog closed without a name keeps the window"},
        {Choice::Save, "/nicht/da/inventar.ome", false, true, "a save that fails keeps the window"},
        {Choice::Discard, written, true, true, "Verwerfen closes without a save"},
    };
    for (const auto& c : cases) {
        dialogs.saveChoice = c.choice;
        dialogs.saveTarget = c.target;
        notifier.messages.clear();
        EXPECT_EQ(controller->ConfirmClose(), c.closes) << c.why;
        EXPECT_EQ(controller->IsModified(), c.modifiedAfter) << c.why;
        // The save beside the window tells its failure through the
        // window's notifier once it has ended, and only then.
        const bool fails = c.target && c.target->starts_with("/nicht/da/");
        // Only the target in the missing folder fails. A save dialog closed without a name is the
        // user's choice and must bring no message.
        ASSERT_EQ(notifier.messages.size(), fails ? 1u : 0u) << c.why;
        if (fails)
            EXPECT_NE(notifier.messages[0].find("/nicht/da/inventar.ome"), std::string::npos) << notifier.messages[0];
    }
    EXPECT_FALSE(std::filesystem::exists(written));
    // One question for each of the four cases; the two earlier calls without changes must have
    // added none.
    ASSERT_EQ(dialogs.saveQuestions.size(), 4u);
    EXPECT_EQ(dialogs.saveQuestions[0], "Änderungen am Inventar 'ARCHIV_7' speichern?");

    // "Speichern" writes beside the window under its wait; then the
    // inventory is saved and asks no more.
    dialogs.saveChoice = Choice::Save;
    dialogs.saveTarget = written;
    dialogs.waits.clear();
    window.events.clear();
    EXPECT_TRUE(controller->ConfirmClose());
    EXPECT_NE(test::ReadFile(written).find("VS-NfD"), std::string::npos);
    EXPECT_FALSE(controller->IsModified());
    ASSERT_EQ(dialogs.waits.size(), 1u);
    EXPECT_EQ(dialogs.waits[0].title, InventoryController::kSaveTitle);
    EXPECT_EQ(window.events, (std::vector<std::string>{std::string("busy: ") + InventoryController::kSavingText,
                                                       "ready"}));
    EXPECT_TRUE(controller->ConfirmClose());
    // The fifth question belongs to the save that worked. The last ConfirmClose finds nothing
    // modified and closes without asking.
    EXPECT_EQ(dialogs.saveQuestions.size(), 5u);
}

TEST_F(InventoryControllerTest, WithChecksumsEveryFileIsReadAndTheFileGoesWhereTheUserSays)
{
    // The byte E4 on its own is not valid UTF-8, so the name must pass through as raw bytes and
    // not be converted.
    tree.Text("alt\xE4.txt", "Windows");
    // On POSIX a backslash is an ordinary character, so this makes a folder named a\b with the
    // file c in it.
    tree.Text("a\\b/c", "Rückstrich");
    tree.Text("leer", "");
    // Opening a pipe to read normally blocks until a writer comes. The test later expects no
    // rescue, so the checksum run must recognise the pipe and leave it alone.
    test::WatchedFifo fifo(tree.Path("pipe"), std::chrono::milliseconds(500));
    test::TempDir records;
    auto controller = Make();
    // The first choice lies in a folder that is not there.
    dialogs.checksumTargets = {records.File("fehlt/summen.sha256"), records.File("summen.sha256")};

    ASSERT_EQ(controller->OpenMedium(root, /*checksums=*/true), InventoryController::OpenResult::Opened);
    EXPECT_EQ(controller->Rows().size(), 4u) << "the pipe is a file of the inventory all the same";
    // In the inventory's order, by the bytes of the paths on disk.
    EXPECT_EQ(test::ReadFile(records.File("summen.sha256")),
              "\\" + Sha256Hex("Rückstrich") + "  a\\\\b/c\n" + Sha256Hex("Windows") + "  alt\xE4.txt\n" +
                  Sha256Hex("") + "  leer\n");
    EXPECT_EQ(fifo.Rescues(), 0);
    ASSERT_EQ(dialogs.proposals.size(), 2u) << "a failed write asks again";
    EXPECT_TRUE(dialogs.proposals[0].ends_with(".sha256")) << dialogs.proposals[0];
    // First the pipe that could not be read, then the failed write to the missing folder, after
    // which the dialog comes again.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], "Eine Datei konnte nicht gelesen werden; die Prüfsummendatei enthält für sie "
                                   "keine Prüfsumme:\npipe (eine benannte Pipe, keine gewöhnliche Datei)");
    EXPECT_NE(dialogs.messages[1].find("fehlt"), std::string::npos) << dialogs.messages[1];
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(dialogs.waits.size(), 1u) << "the checksums go on in the scan's wait";
    EXPECT_EQ(window.events.back(), "ready") << "the choice comes when the list shows";

    // Without checksums nothing is read and nothing asked.
    dialogs.proposals.clear();
    // The same controller opens the medium a second time; leaving out the flag means no checksums.
    ASSERT_EQ(controller->OpenMedium(root), InventoryController::OpenResult::Opened);
    EXPECT_TRUE(dialogs.proposals.empty());
}

TEST_F(InventoryControllerTest, CancelledChecksumsLeaveTheInventoryOpenAndSaveNoFile)
{
    tree.Text("a", "a");
    auto controller = Make();
    // "Abbrechen" once the files are being read, not during the scan.
    dialogs.cancelWhen = [](const std::string& text) { return text.find("Prüfsumme") != std::string::npos; };
    ASSERT_EQ(controller->OpenMedium(root, /*checksums=*/true), InventoryController::OpenResult::Opened);
    EXPECT_EQ(ListColumn(*controller, "Bezeichnung_IDV").size(), 1u);
    EXPECT_TRUE(dialogs.proposals.empty());
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{InventoryController::kChecksumsCancelledText});
}

TEST_F(InventoryControllerTest, ChecksumsAreDiscardedOnlyWhenTheUserSaysSo)
{
    const std::vector<FileChecksum> checksums = {{"a", Sha256Hex("a"), 0, {}}};
    test::TempDir records;
    auto controller = Make();
    // With Nein the second dialog names a file, so there are two proposals and the save returns
    // true. With Ja it ends after one proposal, returns false and leaves the second target unused.
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "Ja: discarded" : "Nein: the dialog comes again");
        dialogs.questions.clear();
        dialogs.proposals.clear();
        dialogs.answers = {discard};
        dialogs.checksumTargets = {std::nullopt, records.File("a.sha256")};
        EXPECT_EQ(controller->SaveChecksums(checksums), !discard);
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{InventoryController::kDiscardChecksumsQuestion});
        EXPECT_EQ(dialogs.proposals.size(), discard ? 1u : 2u);
        EXPECT_EQ(test::Exists(records.File("a.sha256")), !discard);
        // Clears the file of the first round so that the second cannot mistake it for its own.
        // Removing a file that is not there is no error.
        std::filesystem::remove(records.File("a.sha256"));
    }
    const struct {
        const char* label;
        const char* name;
    } names[] = {
        {"STICK/2", "STICK_2.sha256"},                    // no folder in a proposed name
        {MediumScan::UnknownVolume, "Prüfsummen.sha256"}, // the missing label is no name
        {"", "Prüfsummen.sha256"},
    };
    for (const auto& n : names)
        EXPECT_EQ(InventoryController::ChecksumFileName(n.label), n.name) << n.label;
}

TEST_F(InventoryControllerTest, TheComparisonReadsTheMediumAgainAndShowsWhatDiffers)
{
    tree.File("a/eins.txt", 10);
    tree.File("b.txt", 3);
    test::TempDir out;
    const std::string record = out.File("archiv.ome");
    auto controller = Make();
    ASSERT_EQ(controller->OpenMedium(root), InventoryController::OpenResult::Opened);
    // Exported before a/neu.txt is created, so the record holds two files and the medium three.
    // The comparison must then find exactly one addition.
    ASSERT_EQ(controller->ExportMaterial(record), 0);
    tree.File("a/neu.txt", 1);
    // A file that exists but holds no checksum line, to tell an unreadable checksum file from one
    // that was not chosen.
    const std::string sums = out.Write("summen.sha256", "kaputt\n");

    // Only the last case gets as far as showing a result; the others end at the choice of the
    // inventory, at its import or at the checksum file. As the last one, it also leaves the report
    // that is examined after the loop.
    const struct {
        const char* what;
        std::string inventory;
        bool content;       // Yes to the question about the content
        std::string checksums;
        bool shown;
        const char* told;   // part of the one message, or null for none
    } cases[] = {
        {"cancelled", "", false, "", false, nullptr},
        {"no material export", start.File("MAT_DVInhalt.scl"), false, "", false, "kein Materialexport"},
        {"Yes to the content, then no checksum file", record, true, "", false, nullptr},
        {"a checksum file that cannot be read", record, true, sums, false, "summen.sha256"},
        {"the record", record, false, "", true, nullptr},
    };
    for (const auto& c : cases) {
        notifier.messages.clear();
        dialogs.messages.clear();
        dialogs.differences.clear();
        dialogs.questions.clear();
        dialogs.comparedInventory = c.inventory;
        dialogs.answers = {c.content};
        dialogs.checksumFile = c.checksums;
        controller->Compare();
        EXPECT_EQ(dialogs.differences.size(), c.shown ? 1u : 0u) << c.what;
        // The question about the content follows the choice of an inventory, even if that file
        // turns out to be no export. Without a choice it is not asked.
        EXPECT_EQ(dialogs.questions.size(), c.inventory.empty() ? 0u : 1u) << c.what;
        // A message may come through the notifier or through a dialog. Joining both logs makes
        // sure that the user is told once and not twice.
        std::vector<std::string> told = notifier.messages;
        told.insert(told.end(), dialogs.messages.begin(), dialogs.messages.end());
        if (c.told) {
            ASSERT_EQ(told.size(), 1u) << c.what;
            EXPECT_NE(told[0].find(c.told), std::string::npos) << c.what << ": " << told[0];
        } else {
            EXPECT_TRUE(told.empty()) << c.what << ": " << (told.empty() ? "" : told[0]);
        }
        EXPECT_FALSE(controller->IsBusy()) << c.what;
    }
    ASSERT_EQ(dialogs.differences.size(), 1u);
    const ComparisonReport& report = dialogs.differences[0];
    EXPECT_FALSE(report.same);
    EXPECT_NE(report.report.find("Inventar: " + record + "\n"), std::string::npos) << report.report;
    // Paths below the mount point, which is the medium's folder here.
    EXPECT_NE(report.report.find("\nHinzugekommen: /a/neu.txt (1 Byte, "), std::string::npos)
        << report.report;
    // A reverse search limited to position 0 matches only at the start, so this tests the
    // beginning of the summary.
    EXPECT_EQ(report.summary.rfind("Unterschiede: 1 hinzugekommen, 0 entfernt", 0), 0u) << report.summary;
    EXPECT_EQ(dialogs.waits.back().title, InventoryController::kCompareTitle);

    // The medium's folder is gone: nothing is compared, and the headline
    // says so instead of counting every file as removed.
    std::filesystem::remove_all(root);
    // The earlier report is dropped here, so the one read below can only come from the comparison
    // without a folder.
    dialogs.differences.clear();
    dialogs.comparedInventory = record;
    dialogs.answers = {false};
    controller->Compare();
    ASSERT_EQ(dialogs.differences.size(), 1u);
    const ComparisonReport& gone = dialogs.differences[0];
    EXPECT_FALSE(gone.same);
    EXPECT_EQ(gone.summary.rfind("Vergleich nicht möglich: der Ordner „" + root + "“", 0), 0u) << gone.summary;
    // An unreadable folder must not be taken for an empty one, which would list both recorded
    // files as removed.
    EXPECT_EQ(gone.report.find("Entfernt:"), std::string::npos) << gone.report;
}

} // namespace
} // namespace orvex
