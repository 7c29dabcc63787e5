/*
 * Prints list documents to PDF files and checks that several threads give what one gives: the same
 * text, the same hyphenation, and one print time throughout. The threads draw parts into a
 * temporary folder, and the parts are joined into a writer that replaces the target when it
 * commits. The later tests break that path by a cancel, a full disk or unusable parts, and look
 * for what remains: the old file, no temporary file and no part. Comparing threads needs a
 * document long enough to occupy them, so several page counts are given in terms of
 * kMinPagesPerThread.
 */
#include "list/elements/HFDate.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/view/PrintJob.h"
#include "platform/SafeFileWriter.h"
#include "qt/print/DocumentPrintSource.h"
#include "qt/print/PdfFilePrinting.h"
#include "qt/print/PdfJoin.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/WriteFaultLoop.h"
#include "support/qt/QtTestApplication.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace orvex {
namespace {

const std::string kLayout = std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";

/// Rows as the inventory fills them, every tenth with a remark that wraps
/// onto several lines, so that rows differ in height and pages in rows.
void FillInventory(ScriptList& document, int rows)
{
    PaperList& list = document.GetList();
    list.ClearRows();
    // The values are made from i alone, so two fills of the same size are equal: i = 130 gives
    // "/Akten/2005" and, from 910 % 900, "10 KB".
    for (int i = 0; i < rows; ++i) {
        const int row = list.AddRow(std::to_string(i + 1) + ".", {.itemData = static_cast<std::uint32_t>(i)});
        list.SetCellByField(row, "Bezeichnung_IDV", "Dokument_" + std::to_string(1000 + i));
        list.SetCellByField(row, "Dateityp_IDV", ".pdf");
        list.SetCellByField(row, "Dateiname_IDV", "/Akten/" + std::to_string(2000 + i % 25));
        list.SetCellByField(row, "Groesse_IDV", std::to_string(i * 7 % 900) + " KB");
        list.SetCellByField(row, "ErstellDatum_IDV", "01.02.2024");
        list.SetCellByField(row, "GGrad_IDV", "VS-NfD");
        if (i % 10 == 0)
            list.SetCellByField(row, "Bemerkung_IDV",
                                "Ausgesondert nach Prüfung durch den Geheimschutzbeauftragten, Kopie im Archiv");
    }
    document.InvalidateLayout();
}

/// `text` with the footer's print time ("um 10:41 Uhr") blanked: it shows the
/// minute each page was drawn.
std::string WithoutPrintTime(const std::string& text)
{
    // Only the time goes: "10:41 Uhr" becomes "hh:mm Uhr", while the date before it is still
    // compared.
    return std::regex_replace(text, std::regex("\\d\\d:\\d\\d Uhr"), "hh:mm Uhr");
}

class PdfFilePrintingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::QtTestApplication(); }

    // A failed ASSERT in SetUp keeps the test body from running, so a test can rely on the layout
    // being loaded.
    void SetUp() override { ASSERT_EQ(document.LoadFile(kLayout, test::TempFolder(), test::Quiet()), 0); }

    /// The parts go to a folder of their own, so the test sees what is
    /// left there.
    std::string Parts() const { return dir.File("teile"); }

    ScriptList document{test::ShippedWords()};
    test::TempDir dir;
};

TEST_F(PdfFilePrintingTest, ThreadsComeFromTheCallerThenTheVariableThenTheCores)
{
    struct Case {
        const char* name;
        unsigned requested;
        const char* variable; // the variable's text; null: not set
        unsigned expected;    // 0: as many as the cores, at most the default cap
    };
    // Text that is not a whole number, such as "4x", and "0" both count as no request, so the
    // number is left to the cores. 1000 is lowered to kMaxPrintThreads whether it comes from the
    // caller or the variable.
    const Case cases[] = {
        {"the caller's number wins", 3, "5", 3},
        {"the variable when the caller names none", 0, "5", 5},
        {"one thread is today's single writer", 0, "1", 1},
        {"no number in the variable counts as none", 0, "viele", 0},
        {"nor does zero", 0, "0", 0},
        {"nor a number with more behind it", 0, "4x", 0},
        {"nothing set: the cores", 0, nullptr, 0},
        {"never more than the cap", 1000, nullptr, kMaxPrintThreads},
        {"nor from the variable", 0, "1000", kMaxPrintThreads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the program does with its caller's number and the variable.
        const unsigned threads = PrintThreads(c.requested > 0 ? c.requested : RequestedPrintThreads(c.variable));
        if (c.expected == 0) {
            EXPECT_GE(threads, 1u);
            EXPECT_LE(threads, kDefaultMaxPrintThreads);
        } else {
            EXPECT_EQ(threads, c.expected);
        }
    }
}

TEST_F(PdfFilePrintingTest, ThreadsPrintTheSameTextAsOneThreadWithTitleAndCreator)
{
    FillInventory(document, 1400);
    document.SetHeaderValue("TGBNR_HD", "TB-4711");
    std::filesystem::create_directories(Parts());

    PdfOptions options;
    options.tempFolder = Parts();
    options.title = "Bestandsverzeichnis USB";
    options.threads = 1;
    const std::string one = dir.File("ein.pdf");
    const PrintedPages single = PrintToPdf(document, one, options);
    ASSERT_FALSE(single.failure) << *single.failure;
    options.threads = 4;
    const std::string four = dir.File("vier.pdf");
    const PrintedPages parallel = PrintToPdf(document, four, options);
    ASSERT_FALSE(parallel.failure) << *parallel.failure;

    ASSERT_GE(single.pages, 4 * kMinPagesPerThread) << "enough pages for four threads";
    EXPECT_EQ(parallel.pages, single.pages);
    EXPECT_EQ(test::PdfPageCount(four), single.pages);
    EXPECT_EQ(WithoutPrintTime(test::PdfText(four)), WithoutPrintTime(test::PdfText(one)));
    const std::string info = test::CommandOutput("pdfinfo '" + four + "'");
    EXPECT_NE(info.find("Title:           Bestandsverzeichnis USB"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Orvex - Tallimar"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    // The empty prefix matches any entry, so the folder must be empty; the "." below matches only
    // hidden names, not the two PDF files.
    EXPECT_EQ(test::CountEntriesWithPrefix(Parts(), ""), 0) << "the parts are gone";
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0) << "no temporary file beside the target";
}

TEST_F(PdfFilePrintingTest, EveryPageOfAJobOnSeveralThreadsShowsTheJobsOnePrintTime)
{
    // The date element's own clock moves a minute on every reading: a page
    // that asks it instead of the job shows a time of its own.
    FillInventory(document, 1400);
    std::mutex mutex;
    int readings = 0;
    // The clocks refer to mutex and readings, which are locals here, so the elements must not be
    // asked once this test has ended. The lock is needed because pages are drawn on several
    // threads.
    for (auto& element : document.FooterElements())
        if (auto* date = dynamic_cast<HFDate*>(element.get()))
            date->SetClock([&] {
                const std::lock_guard lock(mutex);
                // tm counts years from 1900 and months from 0, so this is 1 January 2024. The
                // first reading gives 08:00, the one taken with readings at 75 gives 09:15.
                std::tm t{};
                t.tm_year = 124;
                t.tm_mday = 1;
                t.tm_hour = 8 + readings / 60;
                t.tm_min = readings % 60;
                ++readings;
                return t;
            });

    PdfOptions options;
    options.tempFolder = test::TempFolder();
    options.threads = 4;
    const std::string pdf = dir.File("eine-zeit.pdf");
    const PrintedPages printed = PrintToPdf(document, pdf, options);
    ASSERT_FALSE(printed.failure) << *printed.failure;
    ASSERT_GE(printed.pages, 4 * kMinPagesPerThread);

    const std::string text = test::PdfText(pdf);
    const std::regex stamp("Gedruckt am (\\d\\d\\.\\d\\d\\.\\d{4} um \\d\\d:\\d\\d) Uhr");
    std::set<std::string> times;
    int stamps = 0;
    // stamps counts the matches and times keeps the different ones, so a page without a time and a
    // page with a time of its own fail in separate checks.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), stamp); it != std::sregex_iterator(); ++it) {
        times.insert((*it)[1]);
        ++stamps;
    }
    EXPECT_EQ(stamps, printed.pages) << "one print time on every page";
    EXPECT_EQ(times.size(), 1u) << "the same on all of them";
    // 08:00 is the clock's first reading. If one reading of it were shared by all pages, the two
    // checks above would pass and only this one would fail.
    EXPECT_EQ(times.count("01.01.2024 um 08:00"), 0u) << "the job's time, not the element's clock";
}

TEST_F(PdfFilePrintingTest, ThreadsHyphenateWithTheWordListOfThePrintedDocument)
{
    // A list that is neither empty nor the shipped one: the threads' copies
    // must break the long remark where the printed document's list says.
    ScriptList own(test::WordsOf({"GE-HEIM-SCHUTZ-BE-AUF-TRAG-TEN-STELL-VER-TRE-TE-RIN"}));
    ASSERT_EQ(own.LoadFile(kLayout, test::TempFolder(), test::Quiet()), 0);
    FillInventory(own, 600);
    PaperList& list = own.GetList();
    // Rows 0, 3, 6 and so on get one long word; in rows such as 0 and 30 it replaces the remark
    // from FillInventory.
    for (int row = 0; row < list.GetRowCount(); row += 3)
        list.SetCellByField(row, "Bemerkung_IDV", "Geheimschutzbeauftragtenstellvertreterin");
    for (int column = 0; column < list.GetColumnCount(); ++column)
        list.SetWordbreak(column, true, false);
    own.InvalidateLayout();

    PdfOptions options;
    options.tempFolder = test::TempFolder();
    std::vector<std::string> texts;
    for (const unsigned threads : {1u, 4u}) {
        options.threads = threads;
        const std::string pdf = dir.File("silben-" + std::to_string(threads) + ".pdf");
        const PrintedPages printed = PrintToPdf(own, pdf, options);
        ASSERT_FALSE(printed.failure) << *printed.failure;
        texts.push_back(WithoutPrintTime(test::PdfText(pdf)));
    }
    // The nested groups accept a break after Geheim, schutz, beauf, trag, ten or stell. Without
    // this check the two texts could be equal because neither is hyphenated.
    EXPECT_TRUE(std::regex_search(texts[0], std::regex("Geheim(schutz(beauf(trag(ten(stell)?)?)?)?)?-")))
        << "the remark is broken at a point of the list";
    EXPECT_EQ(texts[1], texts[0]);
}

TEST_F(PdfFilePrintingTest, ThreadsPrintTheChosenRangeOnly)
{
    FillInventory(document, 900);
    const std::string path = dir.File("bereich.pdf");
    PdfFile file;
    file.path = path;
    file.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    file.threads = 3;
    file.tempFolder = test::TempFolder();
    DocumentPrintSource job(document, FooterOnPaper::Always);
    std::vector<int> told;
    // Both ends count, so the range holds 3 * kMinPagesPerThread + 1 pages: with 10 pages per
    // thread, 3 to 33 would be 31. That is enough for three threads but no even split.
    const PrintedPages printed =
        PrintToPdf(file, job, PrintRange{3, 3 + 3 * kMinPagesPerThread}, [&](int page, int last) {
            told.push_back(page);
            EXPECT_EQ(last, 3 + 3 * kMinPagesPerThread);
        });
    ASSERT_FALSE(printed.failure) << *printed.failure;
    EXPECT_EQ(printed.pages, 3 * kMinPagesPerThread + 1);
    EXPECT_EQ(test::PdfPageCount(path), 3 * kMinPagesPerThread + 1);
    ASSERT_FALSE(told.empty()) << "progress is told while the threads draw";
    // The threads draw side by side, so neither the order nor the completeness of the numbers is
    // checked, only that they lie in the range.
    for (int page : told) {
        EXPECT_GE(page, 3);
        EXPECT_LE(page, 3 + 3 * kMinPagesPerThread);
    }
    // The first page printed is the job's third: it begins with the row
    // after the last row of page two.
    const std::string text = test::PdfText(path, 1, 1);
    EXPECT_NE(text.find("Seite 3 von"), std::string::npos) << text;
}

TEST_F(PdfFilePrintingTest, ACancelOrAFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    FillInventory(document, 900);
    std::filesystem::create_directories(Parts());
    const std::string path = dir.Write("alt.pdf", "alter Inhalt");

    PdfOptions cancel;
    cancel.tempFolder = Parts();
    cancel.threads = 4;
    // Asked at once when the threads start: whatever they have drawn by
    // then goes.
    cancel.cancelled = [] { return true; };
    const PrintedPages cancelled = PrintToPdf(document, path, cancel);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.failure, std::optional<std::string>(kPrintCancelled));
    EXPECT_EQ(cancelled.pages, 0);

    // Four threads: the parts are joined into the target's writer.
    WriteFaults faults(2);
    PdfOptions full;
    full.tempFolder = Parts();
    full.threads = 4;
    full.faults = &faults;
    const PrintedPages failed = PrintToPdf(document, path, full);
    ASSERT_TRUE(failed.failure);
    EXPECT_NE(failed.failure->find(FileErrorReason(ENOSPC)), std::string::npos) << *failed.failure;
    // A cancel and an error both fill failure; the flag separates them. pages is 0 for both, since
    // no new file came into being.
    EXPECT_FALSE(failed.cancelled);
    EXPECT_EQ(failed.pages, 0);

    EXPECT_EQ(test::ReadFile(path), "alter Inhalt");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0) << "no temporary file beside the target";
    EXPECT_EQ(test::CountEntriesWithPrefix(Parts(), ""), 0) << "no part left";
    EXPECT_EQ(document.GetList().GetRowCount(), 900) << "the document as it was";
}

TEST_F(PdfFilePrintingTest, AFullDiskAtAnyWriteOfTheJoinKeepsTheOldFile)
{
    // Two parts as the threads leave them; the join writes them into the
    // target's writer, which fails at every one of its operations in turn.
    FillInventory(document, 60);
    std::vector<PdfPart> parts(2);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string part = dir.File("teil" + std::to_string(i) + ".pdf");
        PdfOptions one;
        one.threads = 1;
        ASSERT_FALSE(PrintToPdf(document, part, one).failure);
        ASSERT_FALSE(parts[i].Read(part));
    }
    const std::string path = dir.Write("ziel/alt.pdf", "alter Inhalt");
    // The callback runs again for each failing operation, so it opens a writer of its own and
    // starts the save from nothing, while the two parts are read once and used again.
    const std::size_t operations = test::FailEveryWrite(path, [&](WriteFaults& faults) -> SaveResult {
        SafeFileWriter writer(path, &faults);
        if (SaveResult failed = writer.Open())
            return failed;
        // A join that fails while the writer is in order is the join's own failure and is returned
        // as such. With a writer that has already failed, the result is taken from Commit instead.
        if (const Failure joined = JoinPdfParts(parts, writer); joined && writer.Ok())
            return FileFailure{path, *joined, *joined};
        return writer.Commit();
    });
    EXPECT_GT(operations, 6u) << "the joined document reaches the file in pieces";
    // By now the save has also gone through without a fault, and the joined document stands in
    // place of the old content.
    EXPECT_NE(test::PdfText(path, 1, 1).find("Seite 1 von"), std::string::npos);
}

TEST_F(PdfFilePrintingTest, AJoinNeedsReadPartsAndSaysWhyItCannotJoin)
{
    SafeFileWriter writer(dir.File("leer.pdf"));
    ASSERT_EQ(writer.Open(), std::nullopt);
    std::vector<PdfPart> none;
    EXPECT_TRUE(JoinPdfParts(none, writer));
    std::vector<PdfPart> unread(1);
    EXPECT_TRUE(JoinPdfParts(unread, writer));

    // A result that holds a failure converts to true, so EXPECT_TRUE means refused here. A file
    // that is no PDF also leaves the part unread, and JoinPdfParts refuses an unread part, as
    // shown above.
    PdfPart notPdf;
    EXPECT_TRUE(notPdf.Read(dir.Write("kein.pdf", "kein PDF")));
    EXPECT_FALSE(notPdf.IsRead());
    EXPECT_TRUE(PdfPart().Read(dir.File("fehlt.pdf")));
}

} // namespace
} // namespace orvex
