#include "ViewTestSupport.h"

#include "ColumnFitting.h"
#include "Pagination.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;

std::vector<int> Widths(PaperList& list)
{
    std::vector<int> widths;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        widths.push_back(list.GetHeader(c).GetSize().width);
    return widths;
}

// Page 29000 wide with borders of 1000: 27000 to share. Cells are measured
// on the test device (10 pixels a character at scale 1) with padding 100 +
// 100, so a cell of n characters needs 200 + 10 n.
class ColumnFittingTest : public testing::Test {
protected:
    ColumnFittingTest()
    {
        doc.Settings().SetPageBorder(1000, 0, 1000, 0);
        doc.AddRows(2, 0);
        for (int c = 0; c < doc.List().GetColumnCount(); ++c)
            doc.List().GetColumn(c).heightDynamic = true;
    }

    /// Row 0 of column c gets a text that needs `width` (a multiple of 10, at
    /// least 200).
    void Need(int column, int width) { doc.List().SetCell(0, column, std::string((width - 200) / 10, 'x')); }

    ListDocument doc{{1000, 1000, 1000, 1000}};
};

TEST_F(ColumnFittingTest, NaturalFillGivesTheRestOfThePaperOutEvenly)
{
    // Natural widths 1000 + 1500 + 1500 + 2000 = 6000; (27000 - 6000) / 4 =
    // 5250 for each column.
    Need(0, 1000);
    Need(1, 1500);
    Need(2, 1500);
    Need(3, 2000);
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{6250, 6750, 6750, 7250}));
    EXPECT_TRUE(doc.Settings().PagesChanged());
    EXPECT_TRUE(doc.Settings().SizesChanged());
    EXPECT_TRUE(doc.Pages().empty());
}

TEST_F(ColumnFittingTest, NaturalFillKeepsTheRemainderAndShrinksWideLists)
{
    Need(0, 1010); // 27000 - 6010 = 20990: 5247 each, 2 units left over
    Need(1, 1500);
    Need(2, 1500);
    Need(3, 2000);
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{6257, 6747, 6747, 7247}));

    // 54000 of natural width on 27000 of paper: shared by the required
    // widths, which fill the paper exactly.
    Need(0, 9000);
    Need(1, 18000);
    Need(2, 18000);
    Need(3, 9000);
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{4500, 9000, 9000, 4500}));
}

TEST_F(ColumnFittingTest, ModesShareThePaper)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<int> widths;
    };
    // Required 1000, 2000, 3000, 3000 (sum 9000) against current widths
    // 1000, 1000, 1000, 2000 (sum 5000).
    const std::vector<Case> cases = {
        {"1: by required width", kFitByRequired, {3000, 6000, 9000, 9000}},
        {"3: the same", kFitByRequiredAlso, {3000, 6000, 9000, 9000}},
        // 27000 / 5000 x width; exact here.
        {"5: by current width", kFitByCurrent, {5400, 5400, 5400, 10800}},
        {"2: natural widths", kFitNatural, {1000, 2000, 3000, 3000}},
        {"unknown mode: nothing", 6, {1000, 1000, 1000, 2000}},
        {"mode 0: nothing", 0, {1000, 1000, 1000, 2000}},
    };
    Need(0, 1000);
    Need(1, 2000);
    Need(2, 3000);
    Need(3, 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> start{1000, 1000, 1000, 2000};
        for (int i = 0; i < 4; ++i)
            doc.List().GetHeader(i).SetSize(start[static_cast<std::size_t>(i)], 500);
        FitColumns(doc.document, doc.dc, c.mode);
        EXPECT_EQ(Widths(doc.List()), c.widths);
    }
}

TEST_F(ColumnFittingTest, RoundingLossGoesToTheFirstVisibleColumnAndHiddenColumnsStayOut)
{
    doc.List().GetHeader(0).SetVisible(false);
    Need(1, 1000);
    Need(2, 1000);
    Need(3, 1000);
    // 27000 / 3000 x 1000 = 9000 each: exact.
    FitColumns(doc.document, doc.dc, kFitByRequired);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{0, 9000, 9000, 9000}));

    Need(3, 5000); // shares 1000, 1000, 5000 of 7000: 3857, 3857, 19285 = 26999
    FitColumns(doc.document, doc.dc, kFitByRequired);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{0, 3858, 3857, 19285}));
    doc.List().GetHeader(0).SetVisible(true);
    EXPECT_EQ(doc.List().GetHeader(0).GetSize().width, 1000) << "the hidden column kept its width";
}

TEST_F(ColumnFittingTest, SharesWithoutADivisorChangeNothing)
{
    // No text anywhere and no padding: every required width is 0.
    for (int c = 0; c < 4; ++c) {
        doc.List().GetColumn(c).border = {0, 0, 0, 0};
        doc.List().GetHeader(c).border = {0, 0, 0, 0};
    }
    doc.List().ClearRows();
    CountPages(doc.document, doc.dc);
    ASSERT_EQ(doc.List().RequiredWidths(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    doc.Settings().SetPagesChanged(false);
    doc.Settings().SetSizesChanged(false);

    FitColumns(doc.document, doc.dc, kFitByRequired);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{1000, 1000, 1000, 1000}));
    EXPECT_FALSE(doc.Settings().PagesChanged()) << "state left as it was";

    for (int c = 0; c < 4; ++c)
        doc.List().GetHeader(c).SetSize(0, 500);
    FitColumns(doc.document, doc.dc, kFitByCurrent);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(doc.Settings().PagesChanged());

    for (int c = 0; c < 4; ++c)
        doc.List().GetHeader(c).SetVisible(false);
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_FALSE(doc.Settings().PagesChanged());
}

} // namespace
} // namespace orvex
