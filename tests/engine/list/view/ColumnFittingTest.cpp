#include "support/ViewTestSupport.h"

#include "list/view/ColumnFitting.h"
#include "list/view/Pagination.h"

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
    const std::uint64_t sizes = doc.List().SizesRevision();
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{6250, 6750, 6750, 7250}));
    EXPECT_NE(doc.List().SizesRevision(), sizes) << "layouts made before are stale";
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
        {"unknown mode: nothing", 7, {1000, 1000, 1000, 2000}},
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
    Paginate(doc.document, doc.Layout(), doc.dc, 0);
    ASSERT_EQ(doc.layout.RequiredWidths(), (std::vector<std::uint32_t>{0, 0, 0, 0}));

    const std::uint64_t sizes = doc.List().SizesRevision();
    FitColumns(doc.document, doc.dc, kFitByRequired);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{1000, 1000, 1000, 1000}));
    EXPECT_EQ(doc.List().SizesRevision(), sizes) << "state left as it was";

    for (int c = 0; c < 4; ++c)
        doc.List().GetHeader(c).SetSize(0, 500);
    FitColumns(doc.document, doc.dc, kFitByCurrent);
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(doc.List().SizesRevision(), sizes);

    for (int c = 0; c < 4; ++c)
        doc.List().GetHeader(c).SetVisible(false);
    FitColumns(doc.document, doc.dc, kFitNaturalFill);
    EXPECT_EQ(doc.List().SizesRevision(), sizes);
}

TEST(ShareShortColumnsWholeTest, ShortColumnsKeepTheirNaturalWidthLongOnesShareTheRest)
{
    struct Case {
        const char* name;
        std::vector<long long> natural;
        std::vector<long long> floor;
        long long printable;
        std::vector<long long> widths;
    };
    const std::vector<long long> low(4, 200);
    const std::vector<Case> cases = {
        // 10000 of 27000: the 17000 left are shared evenly, 4250 each.
        {"all fit", {1000, 2000, 3000, 4000}, low, 27000, {5250, 6250, 7250, 8250}},
        // An even share of 27000 is 6750: the first three keep theirs, the
        // long one takes the 21000 left.
        {"one long column", {1000, 2000, 3000, 40000}, low, 27000, {1000, 2000, 3000, 21000}},
        // 24000 left after 1000 and 2000; 12000 each is too little for both
        // long ones, which share in proportion 30000 : 12001 (17142 and
        // 6857); the unit lost in rounding goes to the wider.
        {"two long columns", {1000, 2000, 30000, 12001}, low, 27000, {1000, 2000, 17143, 6857}},
        // The 13000 column's share of 24000 (4273) lies below its floor
        // 9000: it gets 9000 and the other the 15000 left.
        {"a floor holds a share up", {1000, 2000, 60000, 13000}, {200, 200, 200, 9000}, 27000,
         {1000, 2000, 15000, 9000}},
        // Floors of 25000 in the 24000 left: everything in proportion to
        // the natural widths (355, 710, 21315, 4618), the loss to the first.
        {"floors that do not fit", {1000, 2000, 60000, 13000}, {200, 200, 15000, 10000}, 27000,
         {357, 710, 21315, 4618}},
        {"one visible column, too wide", {40000}, {200}, 27000, {27000}},
        {"one visible column that fits", {5000}, {200}, 27000, {27000}},
        {"no visible column", {}, {}, 27000, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareShortColumnsWhole(c.natural, c.floor, c.printable), c.widths) << c.name;
    }
}

TEST_F(ColumnFittingTest, ShortColumnsWholeMeasuresCaptionsAndCellsAndSkipsHiddenColumns)
{
    PaperList& list = doc.List();
    list.GetHeader(0).SetVisible(false);
    // Natural widths, padding 200 included: "Nr." 230 over cells of 220;
    // "Erstellt am" 310 over dates of 300; a path of 3000 characters 30200.
    list.SetCell(-1, 1, "Nr.");
    list.SetCell(-1, 2, "Erstellt am");
    list.SetCell(-1, 3, "Pfad");
    for (int row = 0; row < 2; ++row) {
        list.SetCell(row, 1, std::to_string(row + 1) + ".");
        list.SetCell(row, 2, "25.05.2023");
        list.SetCell(row, 3, row == 0 ? std::string(3000, 'x') : "/a/b");
    }
    for (int c = 0; c < 4; ++c)
        list.GetColumn(c).wordbreak = true;
    FitColumns(doc.document, doc.dc, kFitShortColumnsWhole, 0, doc.layout.SharedMeasures());
    // An even share of 27000 among three is 9000: number and date keep
    // theirs, the path takes the 26460 left. The hidden column is left out.
    EXPECT_EQ(Widths(list), (std::vector<int>{0, 230, 310, 26460}));

    // Heights were measured at these widths: 3000 characters in 26260 units
    // take two lines (2 x 500 + 100), the other row one.
    doc.dc.ClearLog();
    CountPages(doc.document, doc.Layout(), doc.dc);
    EXPECT_EQ(doc.RowHeight(0), 1100u);
    EXPECT_EQ(doc.RowHeight(1), 600u);
    EXPECT_EQ(doc.dc.Count(test::TestDevice::Op::GetCharWidths), 0) << "the pagination needs the device for no cell";
    list.GetHeader(0).SetVisible(true);
    EXPECT_EQ(list.GetHeader(0).GetSize().width, 1000) << "the hidden column kept its width";
}

TEST_F(ColumnFittingTest, ShortColumnsWholeNeverCutsACaptionWord)
{
    // 2000 units of paper for three columns whose cells all need more than
    // an even share: "Geheimhaltungsgrad" with cells of 900 would get 8 in
    // proportion, but its caption's word needs 380.
    doc.Settings().SetPageSize(4000, 10500);
    PaperList& list = doc.List();
    list.GetHeader(0).SetVisible(false);
    list.SetCell(-1, 1, "Geheimhaltungsgrad");
    list.SetCell(-1, 2, "Bezeichnung");
    list.SetCell(-1, 3, "Pfad");
    list.SetCell(0, 1, std::string(70, 'x'));
    list.SetCell(0, 2, std::string(10000, 'x'));
    list.SetCell(0, 3, std::string(10000, 'x'));
    FitColumns(doc.document, doc.dc, kFitShortColumnsWhole, 0, doc.layout.SharedMeasures());
    EXPECT_EQ(Widths(list), (std::vector<int>{0, 380, 810, 810}));
}

TEST_F(ColumnFittingTest, ShortColumnsWholeWithoutCharacterWidthsCountsThePaddingAndMeasuresLater)
{
    doc.List().SetCell(0, 3, std::string(1000, 'x')); // 10000 units of text
    doc.List().GetColumn(3).wordbreak = true;
    doc.dc.SetCharWidthsFail(true);
    FitColumns(doc.document, doc.dc, kFitShortColumnsWhole, 0, doc.layout.SharedMeasures());
    // Four paddings of 200 on 27000: 6550 more for each.
    EXPECT_EQ(Widths(doc.List()), (std::vector<int>{6750, 6750, 6750, 6750}));

    // Nothing wrong was kept: once the device measures, the long cell takes
    // its two lines at the fitted width (6550 units of room).
    doc.dc.SetCharWidthsFail(false);
    CountPages(doc.document, doc.Layout(), doc.dc);
    EXPECT_EQ(doc.RowHeight(0), 2u * 500 + 100);
}

TEST_F(ColumnFittingTest, ShortColumnsWholeGivesTheSameWidthsAndPagesForAnyNumberOfThreads)
{
    auto fill = [](test::ListDocument& d) {
        d.Settings().SetPageBorder(1000, 0, 1000, 0);
        d.List().ClearRows();
        // Lengths that vary from row to row, so every part of the rows has
        // its own widest cell and its own tall rows.
        for (int i = 0; i < 12000; ++i) {
            const int row = d.List().AddRow(std::to_string(i + 1) + ".");
            d.List().SetCell(row, 1, std::string(static_cast<std::size_t>((i * 7919) % 61), 'n') + " x");
            d.List().SetCell(row, 2, "/" + std::string(static_cast<std::size_t>((i * 104729) % 997), 'p'));
            d.List().SetCell(row, 3, std::to_string(i % 4096) + " KB");
        }
        for (int c = 0; c < d.List().GetColumnCount(); ++c) {
            d.List().GetColumn(c).heightDynamic = true;
            d.List().GetColumn(c).wordbreak = true;
        }
    };
    test::ListDocument one{{1000, 1000, 1000, 1000}};
    test::ListDocument eight{{1000, 1000, 1000, 1000}};
    fill(one);
    fill(eight);
    FitColumns(one.document, one.dc, kFitShortColumnsWhole, 1);
    FitColumns(eight.document, eight.dc, kFitShortColumnsWhole, 8);
    EXPECT_EQ(Widths(one.List()), Widths(eight.List()));
    EXPECT_EQ(CountPages(one.document, one.Layout(), one.dc), CountPages(eight.document, eight.Layout(), eight.dc));
    EXPECT_EQ(one.Pages(), eight.Pages());
    EXPECT_GT(one.Pages().size(), 100u) << "long enough to be worth splitting";
}

} // namespace
} // namespace orvex
