/*
 * Runs PrintPages over a small made-up job and checks the sheets it writes, the counts and failure
 * text it returns and the calls it makes on the job. NumberedPages logs those calls in events, so
 * a test can compare the whole sequence: begin, the pages in range, end. Once Begin has been
 * called, End follows, also after a failed page or a cancel; a printer that cannot start leaves
 * the job with neither call. The last test maps a QPrinter's page range to the PrintRange that
 * PrintPages takes.
 */
#include "list/model/ScriptList.h"
#include "platform/DeviceContext.h"
#include "qt/print/DocumentPrintSource.h"
#include "qt/print/PageLoop.h"
#include "support/RecordingNotifier.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QPdfWriter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

/// A job of `pages` pages that writes "Seite N" on page N, character by
/// character as the list's cells do, and records what the loop asked.
class NumberedPages : public PageSource {
public:
    explicit NumberedPages(int pages) : pages_(pages) {}

    // The font is selected here once, and PrintPage relies on it from sheet to sheet. The returned
    // count is what the loop cuts the asked range to.
    int Begin(DeviceContext& dc, const PhysicalPage&) override
    {
        events.push_back("begin");
        dc.SelectFont(dc.MakeFont(FontSpec{"Arial", 200}));
        return pages_;
    }
    void PrintPage(DeviceContext& dc, int page) override
    {
        events.push_back("page " + std::to_string(page + 1));
        // page counts from 0, so page 2 gives U'1' + 2 and the text "Seite3". One digit is
        // appended, which limits the job to nine pages.
        const std::u32string text = U"Seite" + std::u32string(1, static_cast<char32_t>(U'1' + page));
        std::vector<int> x;
        for (std::size_t i = 0; i < text.size(); ++i)
            x.push_back(400 + static_cast<int>(i) * 150);
        dc.PlaceChars(600, text, x);
    }
    void End() override { events.push_back("end"); }

    std::vector<std::string> events;

private:
    int pages_;
};

/// A PDF writer that cannot start its second page.
class FullPdfWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    // The first sheet opens with the painter and needs no newPage, so a job gets page 1 out and
    // fails on the way to page 2.
    bool newPage() override { return false; }
};

class PageLoopTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::QtTestApplication(); }

    test::TempDir dir_;
};

TEST_F(PageLoopTest, PrintsTheRangeWithinTheJobEachPageOnASheetOfItsOwn)
{
    struct Case {
        const char* name;
        PrintRange range;
        std::vector<int> expected;
    };
    // A last page of 0 leaves the range open, and a first page below 1 counts as 1. A range wholly
    // behind the job, 5 to 9 of 3 pages, prints nothing and is no failure, yet Begin and End still
    // run.
    const Case cases[] = {
        {"every page", {}, {1, 2, 3}},
        {"from a page to the end", {2, 0}, {2, 3}},
        {"beyond the last page", {2, 99}, {2, 3}},
        {"from below the first page", {0, 2}, {1, 2}},
        {"after the last page", {5, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.File(std::string(c.name) + ".pdf");
        NumberedPages job(3);
        PrintedPages printed;
        {
            // The writer lives only in this block: it is destroyed, and the file finished, before
            // PdfText reads the path below.
            QPdfWriter pdf(QString::fromStdString(path));
            pdf.setResolution(300);
            printed = PrintPages(pdf, job, c.range);
        }
        EXPECT_FALSE(printed.failure) << *printed.failure;
        EXPECT_EQ(printed.pages, static_cast<int>(c.expected.size()));
        std::vector<std::string> events{"begin"};
        for (int page : c.expected)
            events.push_back("page " + std::to_string(page));
        events.push_back("end");
        EXPECT_EQ(job.events, events);
        // Each page's characters land on its own sheet, not on the next.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Sheets count from 1 in the file whatever page the range starts with: for 2 to the
            // end, sheet 1 holds "Seite2" and sheet 2 "Seite3".
            const int sheet = static_cast<int>(i) + 1;
            std::string text = test::PdfText(path, sheet, sheet);
            std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n' || ch == '\f'; });
            EXPECT_EQ(text, "Seite" + std::to_string(c.expected[i]));
        }
    }
}

QStringList qtWarnings;

void RecordQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        qtWarnings.push_back(message);
}

TEST_F(PageLoopTest, TheJobGivesThePainterItsStateBackBeforeThePainterEnds)
{
    NumberedPages job(2);
    QPdfWriter pdf(QString::fromStdString(dir_.File("ausgeglichen.pdf")));
    qtWarnings.clear();
    // QPainter warns when it ends with saved states left, which is how a missing restore shows
    // here. The old handler returns before the expectations, so that later messages go their usual
    // way.
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtWarning);
    const PrintedPages printed = PrintPages(pdf, job);
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed.pages, 2);
    EXPECT_TRUE(qtWarnings.isEmpty()) << qtWarnings.join('\n').toStdString();
}

TEST_F(PageLoopTest, APageTheDeviceCannotStartFailsTheJobAndEndsIt)
{
    NumberedPages job(3);
    FullPdfWriter pdf(QString::fromStdString(dir_.File("voll.pdf")));
    const PrintedPages printed = PrintPages(pdf, job);
    EXPECT_EQ(printed.failure, std::optional<std::string>(kPrintPageFailed));
    EXPECT_EQ(printed.pages, 1);
    EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "page 1", "end"}));

    // A document print stops there too, and leaves the document as it was.
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl", test::TempFolder(),
                                test::Quiet()),
              0);
    document.GetList().ClearRows();
    for (int i = 0; i < 200; ++i)
        document.GetList().AddRow(std::to_string(i + 1) + ".", {.itemData = static_cast<std::uint32_t>(i)});
    // whole is still alive at the comparison below, so the scale has to be put back by the end of
    // PrintPages and not by the job's destructor.
    const double scale = document.PageSettings().GetScaleX();
    FullPdfWriter full(QString::fromStdString(dir_.File("liste.pdf")));
    PrintJob whole(document, FooterOnPaper::Always);
    const PrintedPages listed = PrintPages(full, whole);
    EXPECT_EQ(listed.failure, std::optional<std::string>(kPrintPageFailed));
    EXPECT_EQ(document.PageSettings().GetScaleX(), scale);
}

TEST_F(PageLoopTest, ACancelStopsTheJobBeforeItsNextPageAndEndsIt)
{
    NumberedPages job(5);
    QPdfWriter pdf(QString::fromStdString(dir_.File("halb.pdf")));
    std::vector<int> told;
    // Asked before page 3 with three entries in told, the cancel stops the loop there: three pages
    // told, two printed. A cancel also fills failure, so the cancelled flag is what tells it from
    // an error.
    const PrintedPages printed = PrintPages(
        pdf, job, {}, [&](int page, int) { told.push_back(page); }, [&] { return told.size() == 3; });
    EXPECT_TRUE(printed.cancelled);
    EXPECT_EQ(printed.failure, std::optional<std::string>(kPrintCancelled));
    EXPECT_EQ(printed.pages, 2);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3})) << "the cancel is asked after the page is told";
    EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "page 1", "page 2", "end"}));
}

TEST_F(PageLoopTest, APrinterThatCannotStartLeavesTheJobAlone)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir_.File("fehlt/job.pdf")));
    NumberedPages job(2);
    const PrintedPages printed = PrintPages(printer, job);
    EXPECT_EQ(printed.failure, std::optional<std::string>(kPrintCannotStart));
    EXPECT_EQ(printed.pages, 0);
    EXPECT_TRUE(job.events.empty());
}

TEST_F(PageLoopTest, TheChosenRangeIsThePrintDialogsPageRange)
{
    struct Case {
        const char* name;
        QPrinter::PrintRange range;
        int from, to;
        int first, last;
    };
    // A first page of 1 with a last of 0 stands for the whole job. With AllPages the 2 and 3 set
    // on the printer are ignored.
    const Case cases[] = {
        {"all pages", QPrinter::AllPages, 2, 3, 1, 0},
        {"pages 2 to 3", QPrinter::PageRange, 2, 3, 2, 3},
        // Qt's dialog leaves 0, 0 when the user typed no page.
        {"page range without pages", QPrinter::PageRange, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer;
        printer.setPrintRange(c.range);
        printer.setFromTo(c.from, c.to);
        const PrintRange range = ChosenRange(printer);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
}

} // namespace
} // namespace orvex
