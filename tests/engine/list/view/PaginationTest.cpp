/*
 * Checks how a list is cut into pages: which row ranges form a page, where row and header heights
 * come from, and when a page count is an estimate or exact. The tests fill a ListDocument, call
 * Paginate, EstimatePages or CountPages, and read the outcome back from the document's layout.
 * That layout outlives the calls, so their order within a test matters: a later call can build on
 * pages computed by an earlier one, or has to drop them after a change.
 */
#include "support/ViewTestSupport.h"

#include "list/view/Pagination.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::ListDocument;
using Range = PageLayout::PageRange;

// 100 rows of 1000 in a list area of 10000 below a header row of 500.
class TenRowsPerPage : public testing::Test {
protected:
    TenRowsPerPage() { doc.AddRows(100, 1000); }
    ListDocument doc{{3000, 4000}};
};

TEST_F(TenRowsPerPage, PagesHoldTenRowsEach)
{
    // In page mode the fourth argument is the index of the last page wanted, so 2 yields three
    // ranges. Ranges are half open: {10, 20} holds rows 10 to 19.
    Paginate(doc.List(), doc.Layout(), doc.dc, 2, doc.ListRect());
    EXPECT_EQ(doc.Pages(), (std::vector<Range>{{0, 10}, {10, 20}, {20, 30}}));

    // Pagination continues after the pages it has.
    Paginate(doc.List(), doc.Layout(), doc.dc, 3, doc.ListRect());
    ASSERT_EQ(doc.Pages().size(), 4u);
    EXPECT_EQ(doc.Pages()[3], (Range{30, 40}));
}

TEST_F(TenRowsPerPage, EstimateIsElevenUntilEveryPageIsComputedThenTen)
{
    // 100 rows / (10 rows / 1 page) + 1 for the rows not yet paginated.
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 11);
    EXPECT_EQ(doc.Pages().size(), 1u) << "only the first page is computed";
    EXPECT_EQ(doc.layout.PageCount(), 11);
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 11);

    // CountPages paginates to the last row. With no rows left over, the estimate loses its extra 1
    // and agrees with the exact count from here on.
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 10);
    EXPECT_EQ(doc.Pages().back(), (Range{90, 100}));
    EXPECT_EQ(doc.layout.PageCount(), 10);
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 10);
}

TEST_F(TenRowsPerPage, ChangedSettingsThrowAwayThePagesANewScaleKeepsThem)
{
    CountPages(doc.document, doc.Layout(), doc.dc);
    ASSERT_EQ(doc.Pages().size(), 10u);
    // The header row takes 500 of the 5500, which leaves 5000 for rows of 1000. The ten old pages
    // no longer count, so the estimate starts from one new page: 100 / 5 + 1 = 21.
    doc.Settings().SetPageSize(29000, 5500); // five rows a page
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 21);
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 20);

    // Text is measured in layout units: a zoom or a printer breaks the
    // pages where the screen did.
    doc.Settings().SetScale(2.0, 2.0);
    // An estimate of 20 instead of 21 shows that the complete set of pages survived the new scale.
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 20);
    EXPECT_EQ(doc.Pages().size(), 20u);
}

TEST(Pagination, PageBreakFlagStartsAPageUnlessTheRowStartsOneAlready)
{
    ListDocument doc({3000});
    doc.AddRows(30, 1000);
    doc.List().SetRowFlags(10, PaperList::kPageBreakBefore); // first row of page 1 anyway
    doc.List().SetRowFlags(15, PaperList::kPageBreakBefore);
    // Row 0 opens the first page in any case; obeying the flag here would put an empty range in
    // front.
    doc.List().SetRowFlags(0, PaperList::kPageBreakBefore);
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 4);
    // The flag on row 15 ends the second page after five rows. The next page fills up afresh from
    // there, 15 to 25, and the last five rows remain.
    EXPECT_EQ(doc.Pages(), (std::vector<Range>{{0, 10}, {10, 15}, {15, 25}, {25, 30}}));
}

TEST(Pagination, RowTallerThanTheAreaFillsOnePageWithTheAreaLessOne)
{
    ListDocument doc({3000, 2000});
    doc.AddRows(3, 1000);
    // One column asking for four times the area is enough to stretch the whole row.
    doc.List().GetColumn(1).SetRowHeight(1, 40000);
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 3);
    // The row is cut to 10000 - 1 = 9999, so neither neighbour of 1000 fits beside it and all
    // three rows stand alone.
    EXPECT_EQ(doc.Pages(), (std::vector<Range>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(doc.RowHeight(1), 9999u) << "every column gets the row height";
    EXPECT_EQ(doc.RowHeight(1), 9999u);
}

TEST(Pagination, RowsTakeTheHeightOfTheTallestVisibleColumn)
{
    ListDocument doc({3000, 2000, 1000});
    doc.AddRows(2, 0);
    for (int c = 0; c < 3; ++c)
        doc.List().GetColumn(c).heightDynamic = true;
    doc.List().SetCell(0, 1, "a\nb\nc"); // 3 x 500 + 100
    doc.List().SetCell(1, 2, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt");
    doc.List().GetHeader(2).SetVisible(false);
    Paginate(doc.List(), doc.Layout(), doc.dc, 0, doc.ListRect());
    EXPECT_EQ(doc.RowHeight(0), 1600u);
    EXPECT_EQ(doc.RowHeight(0), 1600u);
    // Twenty lines in column 2 would need 20 x 500 + 100 = 10100. The expected 600 is a single
    // line, 500 + 100.
    EXPECT_EQ(doc.RowHeight(1), 600u) << "the hidden column is not measured";
}

TEST(Pagination, HeadersAreMeasuredAgainOnlyForChangedSizes)
{
    ListDocument doc({3000, 2000});
    doc.AddRows(1, 1000);
    ListHeader& first = doc.List().GetHeader(0);
    ListHeader& second = doc.List().GetHeader(1);
    first.heightDynamic = true; // empty caption: padding 100 + minHeight 0
    first.minHeight = 0;
    second.heightDynamic = true;
    second.minHeight = 0;
    second.SetText("a\nb", 0, 0); // 2 x 500 + 100
    Paginate(doc.List(), doc.Layout(), doc.dc, 0, doc.ListRect());
    EXPECT_EQ(doc.layout.HeaderHeight(), 1100) << "the header row gets the greatest height";
    EXPECT_EQ(doc.layout.RequiredWidths(), (std::vector<std::uint32_t>{200, 210}));

    // Text set directly on the header leaves the sizes unmarked. MarkChanged brings a new
    // pagination, yet the height remains 1100 although one line needs only 600.
    second.SetText("a", 0, 0); // no change of the sizes: the height stays
    doc.List().MarkChanged();
    Paginate(doc.List(), doc.Layout(), doc.dc, 0, doc.ListRect());
    EXPECT_EQ(doc.layout.HeaderHeight(), 1100);

    // Row -1 addresses the caption. This way the header is measured again: 1 x 500 + 100 = 600.
    doc.List().SetCell(-1, 1, "a"); // a caption set through the list marks the sizes
    Paginate(doc.List(), doc.Layout(), doc.dc, 0, doc.ListRect());
    EXPECT_EQ(doc.layout.HeaderHeight(), 600);
    EXPECT_EQ(second.GetSize().height, 500) << "the header is only read";
}

TEST(Pagination, EmptyListsAndListsWithoutVisibleColumns)
{
    ListDocument doc({3000});
    Paginate(doc.List(), doc.Layout(), doc.dc, 5, doc.ListRect());
    // An empty list still has one page, with an empty range, even when page index 5 is asked for.
    EXPECT_EQ(doc.Pages(), (std::vector<Range>{{0, 0}}));
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 1);
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 1);

    doc.AddRows(3, 1000);
    doc.List().GetHeader(0).SetVisible(false);
    doc.List().MarkChanged();
    Paginate(doc.List(), doc.Layout(), doc.dc, 0, doc.ListRect());
    EXPECT_TRUE(doc.Pages().empty());
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 1) << "page mode never reports 0";
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 1);
}

TEST(Pagination, ListModeComputesOnePageFromTheFirstRowShown)
{
    ListDocument doc({3000});
    doc.AddRows(30, 1000);
    doc.Settings().SetDrawAsPage(false);
    // In list mode the fourth argument is the first row shown, not a page index: from row 5, ten
    // rows of 1000 fill the area.
    Paginate(doc.List(), doc.Layout(), doc.dc, 5, doc.ListRect());
    EXPECT_EQ(doc.Pages(), (std::vector<Range>{{5, 15}}));
    EXPECT_EQ(CountPages(doc.document, doc.Layout(), doc.dc), 30) << "list mode counts rows";
    EXPECT_EQ(EstimatePages(doc.document, doc.Layout(), doc.dc), 30);
    EXPECT_EQ(doc.layout.PageCount(), 30);
}

} // namespace
} // namespace orvex
