#include "support/ViewTestSupport.h"

#include "list/view/ColumnFitting.h"
#include "list/view/Pagination.h"

#include <gtest/gtest.h>

#include <numeric>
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
    // an even share: "Schutzbedarfsklasse" with cells of 900 would get 8 in
    // proportion, but its caption's word, which the word list does not
    // hyphenate, needs 390.
    doc.Settings().SetPageSize(4000, 10500);
    PaperList& list = doc.List();
    list.GetHeader(0).SetVisible(false);
    list.SetCell(-1, 1, "Schutzbedarfsklasse");
    list.SetCell(-1, 2, "Bezeichnung");
    list.SetCell(-1, 3, "Pfad");
    list.SetCell(0, 1, std::string(70, 'x'));
    list.SetCell(0, 2, std::string(10000, 'x'));
    list.SetCell(0, 3, std::string(10000, 'x'));
    FitColumns(doc.document, doc.dc, kFitShortColumnsWhole, 0, doc.layout.SharedMeasures());
    EXPECT_EQ(Widths(list), (std::vector<int>{0, 390, 805, 805}));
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

/// 12 000 rows of lengths that vary from row to row, so that every part of
/// the rows has its own widest cell and its own tall rows; every column
/// wraps and grows with its cells, and column c's field is "Cc".
void FillVaryingRows(test::ListDocument& d)
{
    d.Settings().SetPageBorder(1000, 0, 1000, 0);
    d.List().ClearRows();
    for (int i = 0; i < 12000; ++i) {
        const int row = d.List().AddRow(std::to_string(i + 1) + ".");
        d.List().SetCell(row, 1, std::string(static_cast<std::size_t>((i * 7919) % 61), 'n') + " x");
        d.List().SetCell(row, 2, "/" + std::string(static_cast<std::size_t>((i * 104729) % 997), 'p'));
        d.List().SetCell(row, 3, std::to_string(i % 4096) + " KB");
    }
    for (int c = 0; c < d.List().GetColumnCount(); ++c) {
        d.List().GetHeader(c).name = "C" + std::to_string(c);
        d.List().GetColumn(c).heightDynamic = true;
        d.List().GetColumn(c).wordbreak = true;
    }
}

TEST_F(ColumnFittingTest, ShortColumnsWholeGivesTheSameWidthsAndPagesForAnyNumberOfThreads)
{
    const auto fill = FillVaryingRows;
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

// ShareReadable on plain numbers: padding 0 unless a case says otherwise, so
// a value of width v takes ceil(v / w) lines at width w.
ColumnValues Column(ColumnKind kind, std::vector<long long> values, long long floor = 100)
{
    ColumnValues column;
    column.kind = kind;
    column.floor = floor;
    column.values = std::move(values);
    return column;
}

std::vector<long long> Repeat(std::size_t count, long long value) { return std::vector<long long>(count, value); }

std::vector<long long> WithOutliers(std::size_t count, long long value, std::size_t outliers, long long outlier)
{
    std::vector<long long> values(count, value);
    for (std::size_t i = 0; i < outliers; ++i)
        values[i * 7 % count] = outlier;
    return values;
}

long long Sum(const std::vector<long long>& widths) { return std::accumulate(widths.begin(), widths.end(), 0LL); }

TEST(ShareReadableTest, ShortColumnsKeepTheirWidestValueAndTheTypeItsPercentile)
{
    struct Case {
        const char* name;
        ColumnValues column;
        long long width;
    };
    ColumnValues shortTypes = Column(ColumnKind::Type, WithOutliers(200, 600, 10, 3000));
    shortTypes.widestShortValue = 1600;
    const Case cases[] = {
        {"a short column takes its widest value", Column(ColumnKind::Short, WithOutliers(100, 300, 1, 900)), 900},
        {"a short caption's piece is its floor", Column(ColumnKind::Short, Repeat(100, 300), 700), 700},
        // One outlier in 200 lies above the 99th percentile.
        {"one outlier does not set the type", Column(ColumnKind::Type, WithOutliers(200, 500, 1, 5000)), 500},
        {"nor do two in 200", Column(ColumnKind::Type, WithOutliers(200, 500, 2, 5000)), 500},
        {"three in 200 do, up to the cap", Column(ColumnKind::Type, WithOutliers(200, 500, 3, 5000)), 1411},
        {"a type of up to 8 characters stays whole beyond the cap", shortTypes, 1600},
        {"the type's caption piece is its floor", Column(ColumnKind::Type, Repeat(50, 200), 400), 400},
    };
    for (const Case& c : cases) {
        // Beside a path column that takes the rest.
        const std::vector<ColumnValues> columns = {c.column, Column(ColumnKind::Sharing, Repeat(200, 40000))};
        const std::vector<long long> widths = ShareReadable(columns, 27000);
        EXPECT_EQ(widths[0], c.width) << c.name;
        EXPECT_EQ(Sum(widths), 27000) << c.name;
    }
}

TEST(ShareReadableTest, TheSharingColumnsGetTheRestWhereItSavesTheMostLines)
{
    {
        // Names all 600, paths all 3000, 1800 units beyond the floors of
        // 100: a name on one line leaves the path 1300 (three lines a row),
        // both on two lines (names at 300 or more, paths at 1500 or more)
        // save a third.
        const std::vector<long long> widths = ShareReadable(
            {Column(ColumnKind::Sharing, Repeat(10, 600)), Column(ColumnKind::Sharing, Repeat(10, 3000))}, 2000);
        EXPECT_EQ(Sum(widths), 2000);
        EXPECT_GE(widths[0], 300);
        EXPECT_GE(widths[1], 1500) << widths[0];
    }
    {
        // A remark column with nothing in it keeps its floor while the
        // path wraps, even where no more lines can be saved (paths of 9000
        // take three lines from 3000 to 4499 units); when everything fits,
        // the rest is shared evenly.
        std::vector<long long> widths = ShareReadable(
            {Column(ColumnKind::Sharing, Repeat(50, 9000)), Column(ColumnKind::Sharing, Repeat(50, 0), 700)}, 5000);
        EXPECT_EQ(widths, (std::vector<long long>{4300, 700}));
        widths = ShareReadable(
            {Column(ColumnKind::Sharing, Repeat(50, 900)), Column(ColumnKind::Sharing, Repeat(50, 0), 700)}, 5001);
        EXPECT_EQ(Sum(widths), 5001);
        EXPECT_GE(widths[0], 900);
        // The path is widened in steps of a two-hundredth of the 4201 left
        // over the floors: it gets no more than a step beyond 900, and both
        // share the rest.
        EXPECT_NEAR(widths[1], 700 + (4201 - 800) / 2, 21);
    }
    {
        // Paths of 40000 take five lines anywhere from 8000 to 9999 units:
        // the name gets its 95th percentile of 2000, where its longest
        // values fit one line, though 800 would do for the fewest lines.
        const std::vector<long long> names = WithOutliers(100, 800, 6, 2000);
        std::vector<long long> widths = ShareReadable(
            {Column(ColumnKind::Name, names), Column(ColumnKind::Sharing, Repeat(100, 40000))}, 10000);
        EXPECT_EQ(widths, (std::vector<long long>{2000, 8000}));
        // Here 2000 would leave the paths of 3000 on two lines, a hundred
        // lines more for the six long names' six.
        widths = ShareReadable({Column(ColumnKind::Name, names), Column(ColumnKind::Sharing, Repeat(100, 3000))},
                               4500);
        EXPECT_GE(widths[1], 3000) << "every path on one line";
        EXPECT_LT(widths[0], 2000) << "the name below its 95th percentile";
        EXPECT_EQ(Sum(widths), 4500);
    }
}

TEST(ShareReadableTest, TheNameHoldsNearlyEveryNamesWidestWord)
{
    // Two names in a hundred have a word of 3000, the others words of 500;
    // paths of 40000 want all the room. The name holds the long words (the
    // 99th percentile), where the room allows.
    auto names = [](long long longWords) {
        ColumnValues column = Column(ColumnKind::Name, WithOutliers(100, 1500, 2, 3500));
        column.words = WithOutliers(100, 500, longWords, 3000);
        return column;
    };
    std::vector<long long> widths = ShareReadable({names(2), Column(ColumnKind::Sharing, Repeat(100, 40000))}, 10000);
    EXPECT_GE(widths[0], 3000);
    EXPECT_EQ(Sum(widths), 10000);
    // One in a hundred may break inside a word.
    widths = ShareReadable({names(1), Column(ColumnKind::Sharing, Repeat(100, 40000))}, 10000);
    EXPECT_LT(widths[0], 3000);
    // Where the paper is narrower, the name takes what the floors leave.
    widths = ShareReadable({names(2), Column(ColumnKind::Sharing, Repeat(100, 40000))}, 2000);
    EXPECT_EQ(widths, (std::vector<long long>{1900, 100}));
}

TEST(ShareReadableTest, ListsThatDoNotFitOrHaveNoSharingColumnStayOnThePaper)
{
    struct Case {
        const char* name;
        std::vector<ColumnValues> columns;
        long long printable;
        std::vector<long long> widths;
    };
    const std::vector<Case> cases = {
        {"no column", {}, 27000, {}},
        {"no sharing column: the rest evenly, the remainder to the first",
         {Column(ColumnKind::Short, Repeat(3, 1000)), Column(ColumnKind::Type, Repeat(3, 500))}, 2001,
         {1251, 750}},
        // Short columns of 3000 and 1000 and a floor of 500 on 4000: as
        // ShareShortColumnsWhole shares them.
        {"floors that do not fit",
         {Column(ColumnKind::Short, Repeat(3, 3000)), Column(ColumnKind::Short, Repeat(3, 1000)),
          Column(ColumnKind::Sharing, Repeat(3, 6000), 500)},
         4000, ShareShortColumnsWhole({3000, 1000, 6000}, {100, 100, 500}, 4000)},
    };
    for (const Case& c : cases) {
        const std::vector<long long> widths = ShareReadable(c.columns, c.printable);
        EXPECT_EQ(widths, c.widths) << c.name;
        EXPECT_LE(Sum(widths), c.printable) << c.name;
    }
}

TEST(ShareReadableTest, QuantileIsTheNearestRank)
{
    const std::vector<long long> values = {50, 10, 40, 20, 30};
    EXPECT_EQ(Quantile(values, 0.0), 10);
    EXPECT_EQ(Quantile(values, 0.2), 10);
    EXPECT_EQ(Quantile(values, 0.21), 20);
    EXPECT_EQ(Quantile(values, 0.95), 50);
    EXPECT_EQ(Quantile(values, 1.0), 50);
    EXPECT_EQ(Quantile({}, 0.5), 0);
}

TEST_F(ColumnFittingTest, FitReadableFindsTheKindsByFieldNameAndMeasuresTheRowsAtTheWidths)
{
    // "Nr." short, "Typ" of types mostly ".pdf", one long one, and the
    // path: test characters are 10 units wide, padding 200.
    PaperList& list = doc.List();
    list.GetHeader(0).name = "NUMMER";
    list.GetHeader(1).name = "typ";
    list.GetHeader(2).name = "PFAD";
    list.GetHeader(3).SetVisible(false);
    list.SetCell(-1, 0, "Nr.");
    list.SetCell(-1, 1, "Typ");
    list.SetCell(-1, 2, "Pfad");
    list.ClearRows();
    for (int i = 0; i < 300; ++i) {
        const int row = list.AddRow(std::to_string(i + 1) + ".");
        list.SetCell(row, 1, i == 7 ? ".abc.def.ghi" : ".pdf");
        list.SetCell(row, 2, i == 0 ? std::string(5000, 'p') : "/a/b");
    }
    for (int c = 0; c < 4; ++c) {
        list.GetColumn(c).heightDynamic = true;
        list.GetColumn(c).wordbreak = true;
    }
    const ColumnKindByName kinds[] = {{"Nummer", ColumnKind::Short}, {"Typ", ColumnKind::Type}};
    const std::uint64_t sizes = list.SizesRevision();
    FitReadable(doc.document, doc.dc, kinds, 0, doc.layout.SharedMeasures());
    // "300." needs 240, ".pdf" 240 (the long type wraps), the path the rest.
    EXPECT_EQ(Widths(list), (std::vector<int>{240, 240, 27000 - 480, 0}));
    EXPECT_NE(list.SizesRevision(), sizes) << "layouts made before are stale";
    // The layout that shares the fitting's measures paginates without the
    // device: every cell was measured at its fitted width.
    doc.dc.ClearLog();
    CountPages(doc.document, doc.Layout(), doc.dc);
    EXPECT_EQ(doc.RowHeight(7), 3u * 500 + 100) << ".abc/.def/.ghi at 40 units";
    EXPECT_EQ(doc.RowHeight(0), 2u * 500 + 100);
    EXPECT_EQ(doc.dc.Count(test::TestDevice::Op::GetCharWidths), 0) << "the pagination needs the device for no cell";
    list.GetHeader(3).SetVisible(true);
    EXPECT_EQ(list.GetHeader(3).GetSize().width, 1000) << "the hidden column kept its width";
}

TEST_F(ColumnFittingTest, FitReadableGivesTheSameWidthsForAnyNumberOfThreadsAndLeavesAnEmptyListAlone)
{
    const auto fill = FillVaryingRows;
    const ColumnKindByName kinds[] = {{"C0", ColumnKind::Short}, {"C1", ColumnKind::Name}, {"C3", ColumnKind::Short}};
    test::ListDocument one{{1000, 1000, 1000, 1000}};
    test::ListDocument eight{{1000, 1000, 1000, 1000}};
    fill(one);
    fill(eight);
    FitReadable(one.document, one.dc, kinds, 1);
    FitReadable(eight.document, eight.dc, kinds, 8);
    EXPECT_EQ(Widths(one.List()), Widths(eight.List()));
    EXPECT_EQ(CountPages(one.document, one.Layout(), one.dc), CountPages(eight.document, eight.Layout(), eight.dc));
    EXPECT_EQ(one.Pages(), eight.Pages());

    for (int c = 0; c < 4; ++c)
        doc.List().GetHeader(c).SetVisible(false);
    const std::uint64_t revision = doc.document.Revision();
    const std::uint64_t sizes = doc.List().SizesRevision();
    FitReadable(doc.document, doc.dc, kinds);
    EXPECT_EQ(doc.document.Revision(), revision) << "no visible column, nothing to share";
    EXPECT_EQ(doc.List().SizesRevision(), sizes);
}

} // namespace
} // namespace orvex
