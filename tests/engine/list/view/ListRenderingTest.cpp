#include "support/ViewTestSupport.h"

#include "list/view/ListRendering.h"
#include "list/view/Pagination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;
using test::TestDevice;

struct Segment {
    Point from;
    Point to;
    bool operator==(const Segment&) const = default;
};

void PrintTo(const Segment& s, std::ostream* os)
{
    *os << "(" << s.from.x << ", " << s.from.y << ")-(" << s.to.x << ", " << s.to.y << ")";
}

std::vector<Segment> Segments(const TestDevice& dc)
{
    std::vector<Segment> out;
    for (const auto& line : dc.Lines())
        out.push_back({line.from, line.to});
    return out;
}

// Columns 1000 and 2000 wide from the list's left edge 100; header row from
// 200 to 700; three rows of 1000, so the body ends at 3700 and the list's
// right edge is 3100. Scale 1: the device shows layout units.
class GridLines : public testing::Test {
protected:
    GridLines()
    {
        doc.Settings().SetPageBorder(100, 200, 0, 0);
        doc.AddRows(3, 1000);
    }

    std::vector<Segment> Draw(int lines)
    {
        doc.List().SetLinesEnable(lines);
        TestDevice dc;
        DrawList(doc.List(), doc.Layout(), dc, 0, doc.ListRect());
        return Segments(dc);
    }

    ListDocument doc{{1000, 2000}};
};

TEST_F(GridLines, EachBitDrawsItsLine)
{
    struct Case {
        int bit;
        std::vector<Segment> segments;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {{{100, 700}, {100, 3700}}}},
        {2, {{{100, 200}, {100, 700}}}},
        {4, {{{100, 700}, {3100, 700}}}},
        {8, {{{100, 200}, {3100, 200}}}},
        {16, {{{3100, 700}, {3100, 3700}}}},
        {32, {{{3100, 200}, {3100, 700}}}},
        {64, {{{100, 3700}, {3100, 3700}}}},
        {128, {{{100, 700}, {3100, 700}}}},
        {256, {{{1100, 700}, {1100, 3700}}}},
        {512, {{{1100, 200}, {1100, 700}}}},
        // Between rows only: none under the last row of the page.
        {1024, {{{100, 1700}, {3100, 1700}}, {{100, 2700}, {3100, 2700}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(Draw(c.bit), c.segments);
    }
}

TEST_F(GridLines, AllLinesComeInTheirOrderWithTheListsOwnPen)
{
    const std::vector<Segment> all = Draw(PaperList::kAllLines);
    const std::vector<Segment> expected = {
        {{1100, 200}, {1100, 700}},  {{1100, 700}, {1100, 3700}}, // column separators
        {{100, 1700}, {3100, 1700}}, {{100, 2700}, {3100, 2700}}, // row separators
        {{100, 700}, {100, 3700}},   {{100, 700}, {3100, 700}},   // body frame
        {{3100, 700}, {3100, 3700}}, {{100, 3700}, {3100, 3700}},
        {{100, 200}, {100, 700}},    {{100, 200}, {3100, 200}},   // header frame
        {{3100, 200}, {3100, 700}},  {{100, 700}, {3100, 700}},
    };
    EXPECT_EQ(all, expected);

    // Whatever pen the caller left selected (the page view leaves a white
    // one), frame and grid are black, one pixel on the screen and a rule of
    // 3 printer pixels on paper, never a hairline; the caller's pen returns.
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printer" : "screen");
        TestDevice dc(printing);
        const Pen callers{1, MakeColor(255, 255, 255)};
        dc.SelectPen(callers);
        DrawList(doc.List(), doc.Layout(), dc, 0, doc.ListRect());
        ASSERT_EQ(dc.Lines().size(), expected.size());
        for (const auto& line : dc.Lines())
            EXPECT_EQ(line.pen, (Pen{printing ? 3 : 1, kColorBlack}));
        EXPECT_EQ(dc.CurrentPen(), callers);
    }
}

TEST_F(GridLines, HiddenColumnsTakeNoRoomAndLinesFollowTheScale)
{
    doc.List().InsertColumn(1); // a third column between the two, hidden
    doc.List().GetHeader(1).SetSize(5000, 500);
    doc.List().GetHeader(1).heightDynamic = false;
    doc.List().GetHeader(1).SetVisible(false);
    doc.Settings().SetScale(10.0, 10.0);
    EXPECT_EQ(Draw(kLineHeaderColumns | kLineHeaderRight),
              (std::vector<Segment>{{{110, 20}, {110, 70}}, {{310, 20}, {310, 70}}}));
}

TEST(ListRendering, ListModeDrawsOnePageFromTheRowGivenAsPage)
{
    ListDocument doc({3000});
    doc.AddRows(30, 1000);
    doc.Settings().SetDrawAsPage(false);
    TestDevice dc;
    DrawList(doc.List(), doc.Layout(), dc, 5, doc.ListRect());
    EXPECT_EQ(doc.Pages(), (std::vector<PageLayout::PageRange>{{5, 15}}));
    std::vector<std::string> expected;
    for (int row = 5; row < 15; ++row)
        expected.push_back("r" + std::to_string(row) + "c0");
    EXPECT_EQ(dc.GlyphLines(), expected);
    // Row 5 starts right under the header row (padding top 0).
    EXPECT_EQ(dc.Glyphs().front().y, 500);
}

TEST(ListRendering, PagesBeyondTheComputedOnesAndBrokenAreasDrawNothing)
{
    ListDocument doc({3000});
    doc.AddRows(15, 1000);
    TestDevice dc;
    DrawList(doc.List(), doc.Layout(), dc, 7, doc.ListRect());
    EXPECT_EQ(doc.Pages().size(), 2u);
    EXPECT_TRUE(dc.Calls().empty());

    DrawList(doc.List(), doc.Layout(), dc, 1, doc.ListRect());
    EXPECT_EQ(dc.GlyphLines().front(), "r10c0");

    // A header row taller than the page: the rows' area is inverted, the
    // column refuses to draw and the pagination is discarded.
    doc.List().GetHeader(0).SetSize(3000, 20000);
    doc.List().MarkSizesChanged();
    TestDevice broken;
    DrawList(doc.List(), doc.Layout(), broken, 0, doc.ListRect());
    EXPECT_TRUE(doc.Pages().empty());
    EXPECT_TRUE(broken.Lines().empty());
}

} // namespace
} // namespace orvex
