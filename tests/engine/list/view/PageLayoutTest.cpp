/*
 * Checks how rows are measured and broken into pages, and that none of this, nor drawing or
 * printing, writes into the document. The tests build a document, let a PageLayout paginate it
 * through CountPages() or Paginate(), and then ask the layout for pages, row heights or row
 * rectangles. A layout works on paper settings of its own and keeps the measured cells, which a
 * second layout can share or do without. Several tests therefore ask what a change makes the
 * layout drop: its pages, its measures or neither. The test devices log their calls, which shows
 * whether a cell was measured again.
 */
#include "support/ViewTestSupport.h"

#include "list/view/PageLayout.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "list/view/PrintJob.h"
#include "script/ScriptSaveObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;
using test::TestDevice;
using Range = PageLayout::PageRange;
using Op = TestDevice::Op;

/// Everything of a document that drawing could change: the script, every
/// cell (text, stored height, stamp) and the revisions.
std::string StateOf(const ScriptList& document)
{
    // The whole snapshot is one string, so two states compare with a single EXPECT_EQ. Stamps and
    // revisions belong to it because a write that puts back the same text or height may still show
    // there.
    std::string state = document.Save()->SaveText();
    const PaperList& list = document.GetList();
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        state += "|" + std::to_string(list.GetHeader(c).GetSize().height);
        for (const ListColumn::Row& row : list.GetColumn(c).Rows())
            state += "|" + row.text + ":" + std::to_string(row.height) + ":" + std::to_string(row.stamp);
    }
    state += "|" + std::to_string(document.Revision()) + "|" + std::to_string(list.SizesRevision());
    // Counting and drawing pages set a page count and a page index on the layout's paper. These
    // values would differ if one of them reached the document's own settings.
    const Papersettings& s = document.PageSettings();
    state += "|" + std::to_string(s.GetPageIndex()) + "|" + std::to_string(s.GetPageCount()) + "|" +
             std::to_string(s.GetScaleX());
    return state;
}

/// Columns of 3000 and 4000 whose cells wrap: a run of 300 to 1500 "w" (10
/// units a character) breaks into as many lines of 2800 units as it needs,
/// 2 to 6, a row 1100 to 3100 high.
class WrappingDocument : public testing::Test {
protected:
    WrappingDocument()
    {
        for (int c = 0; c < 2; ++c) {
            ListColumn& column = doc.List().GetColumn(c);
            // With the minimum height at 0 the wrapped lines alone decide how high a row is: 500
            // for each line plus 100, so two lines give 1100.
            column.heightDynamic = true;
            column.wordbreak = true;
            column.minHeight = 0;
        }
        for (int r = 0; r < 40; ++r) {
            const int row = doc.List().AddRow("");
            // The length repeats every five rows: row 0 has 300 characters, row 4 has 1500, row 5
            // has 300 again. Neighbouring rows thus differ in height. The short text in column 1
            // stays on one line, so column 0 decides the height.
            doc.List().SetCell(row, 0, std::string(static_cast<std::size_t>(r % 5 + 1) * 300, 'w'));
            doc.List().SetCell(row, 1, "Zeile " + std::to_string(r));
        }
        doc.Settings().SetScale(10.0, 10.0);
    }
    ListDocument doc{{3000, 4000}};
};

TEST(PageLayout, RowGeometryStacksThePageRowsBelowTheHeaderRow)
{
    ListDocument doc({1000, 2000});
    doc.List().GetHeader(0).SetVisible(false); // column 1 is the first visible one
    for (std::uint32_t height : {100u, 200u, 300u, 400u, 500u})
        doc.List().AddRow("", {.height = height});
    // The five rows are only 1500 high together; it is this break that makes the second page.
    doc.List().SetRowFlags(2, PaperList::kPageBreakBefore);
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 2);
    ASSERT_EQ(doc.Pages(), (std::vector<Range>{{0, 2}, {2, 5}}));
    // Page 0 holds row 0 at 500 to 600 and row 1 at 600 to 800. Page 1 starts again under the
    // header row: row 2 at 500 to 800, row 3 at 800 to 1200, row 4 at 1200 to 1700. A row owns its
    // top edge but not its bottom edge.
    const PageLayout& layout = doc.layout;
    const ScriptList& document = doc.document;

    // RowAt() has three kinds of answer: a row number, -1 for the header row, and nullopt where
    // there is no row at all.
    EXPECT_EQ(layout.RowAt(document, 10, 0, 0), -1) << "the header row";
    EXPECT_EQ(layout.RowAt(document, 10, 499, 1), -1);
    EXPECT_EQ(layout.RowAt(document, 10, 500, 0), 0);
    EXPECT_EQ(layout.RowAt(document, 10, 600, 0), 1);
    EXPECT_EQ(layout.RowAt(document, 10, 800, 0), std::nullopt) << "below the last row of page 0";
    EXPECT_EQ(layout.RowAt(document, 10, 800, 1), 3);
    EXPECT_EQ(layout.RowAt(document, 10, 600, 2), std::nullopt) << "page not computed";
    EXPECT_EQ(layout.RowAt(document, 29000, 600, 0), std::nullopt) << "right of the list";

    // 99 is no page of this document, so the check after the first call proves that the page
    // number was written.
    int page = 99;
    EXPECT_EQ(layout.GetRowRect(document, 3, &page), (Rect{0, 800, 29000, 1200}));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(layout.GetRowRect(document, -1, &page), (Rect{0, 0, 29000, 500}));
    // A row that does not exist gives an empty rectangle and sets the page to -1.
    EXPECT_EQ(layout.GetRowRect(document, 7, &page), Rect{});
    EXPECT_EQ(page, -1);

    doc.Settings().SetDrawAsPage(false); // only page 0 counts
    // Layout() hands the document's changed settings to the layout, which drops its pages. Reading
    // through doc.layout does not bring them back, so RowAt() finds nothing until Paginate() has
    // run.
    doc.Layout();
    EXPECT_EQ(doc.layout.RowAt(document, 10, 500, 1), std::nullopt) << "the other list mode paginates anew";
    Paginate(document, doc.Layout(), doc.dc, 0);
    // In list mode the page argument no longer selects the rows: y 500 on page 1 was row 2 in page
    // mode and is row 0 here.
    EXPECT_EQ(doc.layout.RowAt(document, 10, 500, 1), 0);
    EXPECT_EQ(doc.layout.GetRowRect(document, 3, &page), Rect{});
    EXPECT_EQ(page, -1);
}

TEST(PageLayout, PagesBreakAnewForAnotherGeometryOrModeNotForAZoomOrAPage)
{
    struct Case {
        const char* name;
        // A function rather than a finished paper, because the same change is applied twice: to
        // default settings and to those of a real document.
        void (*change)(Papersettings&);
        bool alike;
    };
    // The switches are inverted instead of set to a fixed value, so each of these cases is a real
    // change whatever the default is.
    const Case cases[] = {
        {"nothing", [](Papersettings&) {}, true},
        {"zoom", [](Papersettings& s) { s.SetScale(7.0, 3.0); }, true},
        {"page index and count", [](Papersettings& s) { s.SetPageIndex(4); s.SetPageCount(9); }, true},
        {"marked colour", [](Papersettings& s) { s.SetMarkedColor(MakeColor(1, 2, 3)); }, true},
        {"page size", [](Papersettings& s) { s.SetPageSize(21000, 29700); }, false},
        {"border", [](Papersettings& s) { s.SetPageBorder(1, 0, 0, 0); }, false},
        {"header size", [](Papersettings& s) { s.SetHeaderSize(1); }, false},
        {"footer distance", [](Papersettings& s) { s.SetFooterDistance(1); }, false},
        {"footer switched", [](Papersettings& s) { s.SetFooterEnable(!s.GetFooterEnable()); }, false},
        {"list switched", [](Papersettings& s) { s.SetListEnable(!s.GetListEnable()); }, false},
        {"list mode", [](Papersettings& s) { s.SetDrawAsPage(!s.GetDrawAsPage()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Papersettings before;
        Papersettings after;
        c.change(after);
        EXPECT_EQ(PaginatesAlike(before, after), c.alike);

        ListDocument doc({3000});
        doc.AddRows(30, 1000);
        CountPages(doc.document, doc.Layout(), doc.dc);
        // Without pages to begin with, an empty list after SetPaper() would prove nothing.
        ASSERT_FALSE(doc.Pages().empty());
        Papersettings paper = doc.document.PageSettings();
        c.change(paper);
        // SetPaper() only keeps or drops the pages; it does not compute new ones. An empty list is
        // therefore the sign that the next count has to paginate.
        doc.layout.SetPaper(paper);
        EXPECT_EQ(doc.Pages().empty(), !c.alike) << "pages kept only for a paper that breaks them alike";
    }
}

TEST_F(WrappingDocument, PaginatingAndDrawingOnScreenAndPaperLeaveTheDocumentAsItWas)
{
    const std::string before = StateOf(doc.document);
    TestDevice screen;
    PageLayout layout(doc.document.PageSettings());
    const int pages = CountPages(doc.document, layout, screen);
    ASSERT_GT(pages, 1);
    for (int page = 0; page < pages; ++page)
        DrawPage(doc.document, layout, screen, 0, 0, page);

    TestDevice printer(true);
    // The job takes over the screen layout's measures, so this also covers two layouts working on
    // the same measured cells.
    PrintJob job(doc.document, FooterOnPaper::Always, layout.SharedMeasures());
    const int printed = job.Begin(printer, PhysicalPage{2900, 2000, 0, 0});
    ASSERT_GT(printed, 0);
    for (int page = 0; page < printed; ++page)
        job.PrintPage(printer, page);
    // Compared before End() as well: a job that changed the document and put it back at the end
    // would pass the later check alone.
    EXPECT_EQ(StateOf(doc.document), before) << "while the job runs";
    job.End();

    EXPECT_EQ(StateOf(doc.document), before);
    EXPECT_EQ(layout.Paper().GetPageIndex(), pages - 1) << "the layout's page index, not the document's";
    EXPECT_EQ(layout.PageCount(), pages);
}

TEST_F(WrappingDocument, ALayoutForAnotherThreadDrawsThePagesAlikeAndSharesNothing)
{
    PageLayout layout(doc.document.PageSettings());
    const int pages = CountPages(doc.document, layout, doc.dc);
    // At least three pages are needed for the loop below to draw two different ones, the last and
    // page 1.
    ASSERT_GT(pages, 2);
    PageLayout copy = layout.ForAnotherThread();
    EXPECT_NE(copy.SharedMeasures(), layout.SharedMeasures());
    EXPECT_EQ(copy.Pages(), layout.Pages());
    EXPECT_EQ(copy.PageCount(), pages);

    // The last page comes first, so the copy has to draw a page without having drawn those before
    // it.
    for (int page : {pages - 1, 1}) {
        TestDevice mine;
        TestDevice theirs;
        DrawPage(doc.document, layout, mine, 0, 0, page);
        DrawPage(doc.document, copy, theirs, 0, 0, page);
        EXPECT_EQ(theirs.GlyphLines(), mine.GlyphLines()) << page;
        EXPECT_EQ(theirs.Lines(), mine.Lines()) << page;
        EXPECT_EQ(copy.Pages(), layout.Pages()) << "drawing paginated nothing anew";
    }
}

// Shaped text is measured and drawn by the widths of its shaped pieces,
// which each layout loads for itself: a thread's layout, sharing no memo,
// breaks the lines as the screen's does and writes nothing into the
// document. A hundred Arabic words are 5990 units wide by their
// characters, 2990 shaped: one line in the 3800 the column offers.
TEST_F(WrappingDocument, EveryLayoutShapesTheCellsItDrawsAndTheDocumentStaysAsItWas)
{
    std::string shaped = "مرحبا";
    // Starts at 1 because the first word is already there: 100 words and 99 spaces. By characters
    // that is 100 × 50 + 99 × 10 = 5990, with shaped words of 20 it is 100 × 20 + 99 × 10 = 2990.
    for (int i = 1; i < 100; ++i)
        shaped += " مرحبا";
    for (int r = 0; r < 40; ++r)
        doc.List().SetCell(r, 1, shaped);
    const std::string before = StateOf(doc.document);
    doc.dc.SetRunWidth("مرحبا", 20);
    PageLayout layout(doc.document.PageSettings());
    const int pages = CountPages(doc.document, layout, doc.dc);
    ASSERT_GT(pages, 1);
    PageLayout copy = layout.ForAnotherThread();

    for (int page : {pages - 1, 0}) {
        SCOPED_TRACE(page);
        TestDevice mine;
        TestDevice theirs(true);
        // Both devices get the width of the single word and of the whole line, and the two agree,
        // so the line is equally wide whether it is added up from words or drawn as one run.
        for (TestDevice* dc : {&mine, &theirs}) {
            dc->SetRunWidth("مرحبا", 20);
            dc->SetRunWidth(shaped, 2990);
        }
        DrawPage(doc.document, layout, mine, 0, 0, page);
        DrawPage(doc.document, copy, theirs, 0, 0, page);
        // Only column 1 holds shaped text, so the runs on a page number as many as its rows. The
        // page range is half open, which makes end - start the row count.
        const auto drawn = mine.CallsOf(Op::DrawRun);
        const auto printed = theirs.CallsOf(Op::DrawRun);
        const Range range = layout.Pages()[static_cast<std::size_t>(page)];
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(range.end - range.start)) << "one line, one run a cell";
        ASSERT_EQ(printed.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(printed[i].text, drawn[i].text);
            EXPECT_EQ(printed[i].point, drawn[i].point);
            EXPECT_EQ(printed[i].width, 299) << "2990 units at scale 10";
        }
    }
    EXPECT_EQ(StateOf(doc.document), before);
}

TEST_F(WrappingDocument, AZoomKeepsThePagesAnEditOfTheDocumentPaginatesAnew)
{
    PageLayout layout(doc.document.PageSettings());
    CountPages(doc.document, layout, doc.dc);
    const std::vector<Range> pages = layout.Pages();
    const std::uint32_t first = layout.RowHeight(0);
    EXPECT_EQ(first, 2u * 500 + 100) << "3000 units in 2800: two lines";

    Papersettings zoomed = doc.document.PageSettings();
    zoomed.SetScale(3.0, 3.0);
    layout.SetPaper(zoomed);
    EXPECT_EQ(layout.Pages(), pages) << "a zoom breaks no page anew";
    // The log is emptied so that the count below covers the pagination after the zoom and not the
    // first one, which did measure.
    doc.dc.ClearLog();
    CountPages(doc.document, layout, doc.dc);
    EXPECT_EQ(doc.dc.Count(Op::GetCharWidths), 0) << "nor measures a cell";

    // An in-place edit: the cell's new text is measured, its neighbours'
    // measuring stays.
    doc.List().SetCell(0, 0, std::string(3500, 'w'));
    // 3500 characters are 35000 units, 12.5 lines of 2800, so 13 lines. Row 1 keeps its 6000 units
    // in three lines.
    doc.List().MarkChanged();
    CountPages(doc.document, layout, doc.dc);
    EXPECT_EQ(layout.RowHeight(0), 13u * 500 + 100);
    EXPECT_EQ(layout.RowHeight(1), 3u * 500 + 100);

    // A wider column: every cell of it breaks anew.
    doc.List().ResizeColumn(0, 4000);
    // The 4000 given to ResizeColumn() is added to the width: 3000 + 4000 = 7000, less 200 for the
    // padding leaves the 6800 named below.
    CountPages(doc.document, layout, doc.dc);
    EXPECT_EQ(layout.RowHeight(1), 600u) << "6000 units in 6800: one line";
    EXPECT_NE(layout.Pages(), pages);
}

TEST_F(WrappingDocument, ALayoutThatSharesTheMeasuresOfAnotherMeasuresNoCell)
{
    PageLayout screen(doc.document.PageSettings());
    CountPages(doc.document, screen, doc.dc);

    Papersettings paper = doc.document.PageSettings();
    paper.SetPageSize(29000, 5000);
    // Only the paper differs between the two layouts. The columns are as wide as before, so the
    // heights measured for the screen still hold, and paper breaks its lines where the screen
    // does.
    PageLayout printer(paper, screen.SharedMeasures());
    TestDevice other(true);
    const int pages = CountPages(doc.document, printer, other);
    EXPECT_GT(pages, static_cast<int>(screen.Pages().size())) << "smaller pages, more of them";
    EXPECT_EQ(other.Count(Op::GetCharWidths), 0);
    for (int row = 0; row < doc.List().GetRowCount(); ++row)
        EXPECT_EQ(printer.RowHeight(row), screen.RowHeight(row)) << row;
}

} // namespace
} // namespace orvex
