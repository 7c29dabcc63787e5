/*
 * Checks the arithmetic between a window and the pages shown in it: zoom factors, conversion of
 * points, scroll bars and scroll positions. PageViewGeometry is built from the paper settings, the
 * gaps, the client size and the scroll position, and answers from these; no test needs a window or
 * a device. In page mode the pages stand below each other and scrolling counts pixels. In list
 * mode the vertical position is the first row shown, and the functions in listmode compute its
 * bars and steps. Long documents scale the vertical bar down, and the same scale must be used to
 * turn a thumb position back.
 */
#include "support/ViewTestSupport.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvex {
namespace {

inline void PrintTo(const ScrollBarState& b, std::ostream* os)
{
    *os << (b.visible ? "shown" : "hidden") << " range " << b.range << " page " << b.page << " pos " << b.position;
}

// The scale is in layout units per pixel, so a smaller scale shows a larger page: 29000 units are
// 1115 pixels at 26 and 2900 at 10.
Papersettings PageAt(double scale, int width = 29000, int height = 20700, bool pageMode = true)
{
    Papersettings s;
    s.SetPageSize(width, height);
    s.SetScale(scale, scale);
    s.SetDrawAsPage(pageMode);
    return s;
}

TEST(PageViewZoom, TenStepsInAndOutRestoreTheScale)
{
    double scale = 26.0;
    for (int i = 0; i < 10; ++i)
        scale = PageViewGeometry::ZoomedIn(scale);
    // Ten steps in lead from 26 to about 10.02. Each step out must multiply by exactly what a step
    // in divides by; factors such as 0.9 and 1.1 would come back to about 23.5 instead.
    EXPECT_NEAR(scale, 26.0 * std::pow(1 / 1.1, 10), 1e-9);
    for (int i = 0; i < 10; ++i)
        scale = PageViewGeometry::ZoomedOut(scale);
    EXPECT_NEAR(scale, 26.0, 1e-9);
}

TEST(PageViewZoom, FitScales)
{
    struct Case {
        const char* name;
        int clientWidth, clientHeight;
        bool pageMode;
        // No value means that no scale fits and the present one should stay.
        std::optional<double> pageWidth, wholePage;
    };
    const Case cases[] = {
        // Usable 1100 × 800: 29000 / 1100 = 26.36 is rounded up to 27, so
        // the page fits; the whole page takes the greater of 26.36 and
        // 20700 / 800 = 25.875.
        {"usable 1100x800", 1140, 840, true, 27.0, 29000.0 / 1100},
        // Height decides: 20700 / 160 = 129.4 against 29000 / 1100.
        {"low window", 1140, 200, true, 27.0, 20700.0 / 160},
        // List mode: no gaps, 29000 / 1140 = 25.4.
        {"list mode", 1140, 840, false, 26.0, std::max(29000.0 / 1140, 20700.0 / 840)},
        // Exactly 29 pixels a unit: nothing to round.
        {"whole quotient", 1040, 840, true, 29.0, 29000.0 / 1000},
        // No room beside the gaps: the scale stays.
        {"only gaps wide", 40, 840, true, std::nullopt, std::nullopt},
        {"only gaps high", 1140, 40, true, 27.0, std::nullopt},
        {"no window", 0, 0, false, std::nullopt, std::nullopt},
        // Wider than the page in layout units: a scale of 0 would show
        // nothing, so the page-width zoom stays at 1.
        {"wider than the page", 40000, 30000, true, 1.0, 29000.0 / 39960},
    };
    for (const Case& c : cases) {
        // The scale of 5 is only the zoom before fitting. The expected results do not depend on
        // it.
        const Papersettings s = PageAt(5.0, 29000, 20700, c.pageMode);
        const PageViewGeometry g(s, PageGaps{}, c.clientWidth, c.clientHeight, 0, 0);
        EXPECT_EQ(g.PageWidthScale(), c.pageWidth) << c.name;
        // The optional must hold a value before it is read below, so a mismatch ends the test
        // here.
        ASSERT_EQ(g.WholePageScale().has_value(), c.wholePage.has_value()) << c.name;
        if (c.wholePage) {
            EXPECT_DOUBLE_EQ(*g.WholePageScale(), *c.wholePage) << c.name;
        }
    }
}

TEST(PageViewZoom, PageWidthZoomFitsThePageIntoTheWindow)
{
    // 1139 to 1141 lie around the width of the table above, and the others are far from it. At 640
    // the usable 600 pixels give 48.3, rounded up to 49, and the page is 591 pixels wide; rounding
    // down to 48 would make it 604, too wide.
    for (int clientWidth : {640, 1139, 1140, 1141, 1920}) {
        SCOPED_TRACE(clientWidth);
        Papersettings s = PageAt(5.0, 29000, 20700, true);
        const auto scale = PageViewGeometry(s, PageGaps{}, clientWidth, 840, 0, 0).PageWidthScale();
        ASSERT_TRUE(scale);
        s.SetScale(*scale, *scale);
        // The first geometry was made for the old scale, so a new one is built to see what the
        // fitted scale gives.
        const PageViewGeometry zoomed(s, PageGaps{}, clientWidth, 840, 0, 0);
        EXPECT_LE(zoomed.PageWidthPixels(), clientWidth - 40);
        EXPECT_FALSE(zoomed.HorizontalBar().visible);
    }
    // A page wider than the window still gets its bar.
    const Papersettings s = PageAt(26.0);
    const PageViewGeometry g(s, PageGaps{}, 1140, 840, 0, 0);
    EXPECT_EQ(g.PageWidthPixels(), 1115);
    // 1115 pixels of page and 40 of gaps are 1155, 15 more than the window has.
    EXPECT_EQ(g.HorizontalBar(), (ScrollBarState{true, 1155, 1140, 0}));
}

// Page 7800 high at scale 10: 780 pixels, stride 800.
class StackedPages : public testing::Test {
protected:
    // The window is 1000 pixels wide throughout and 600 high unless a test says otherwise. The
    // geometry is built at each call, so a test can change the settings first.
    PageViewGeometry At(int scrollX, int scrollY, int clientHeight = 600) const
    {
        return PageViewGeometry(settings, PageGaps{}, 1000, clientHeight, scrollX, scrollY);
    }
    Papersettings settings = PageAt(10.0, 29000, 7800);
};

TEST_F(StackedPages, ClientAndPagePointsConvertBothWays)
{
    struct Case {
        const char* name;
        int scrollX, scrollY, x, y;
        PagePoint expected;
    };
    const Case cases[] = {
        {"top-left corner of page 0", 0, 0, 20, 20, {0, {0, 0}}},
        {"inside page 0", 0, 0, 120, 70, {0, {1000, 500}}},
        {"page 1 below a gap", 0, 0, 20, 820, {1, {0, 0}}},
        {"scrolled into page 2", 30, 1650, 50, 10, {2, {600, 400}}},
        // The gap above the first page is on page 0 above its top edge.
        {"top gap", 0, 0, 20, 10, {0, {0, -100}}},
        {"bottom gap of page 0", 0, 0, 20, 805, {0, {0, 7850}}},
    };
    for (const Case& c : cases) {
        const PageViewGeometry g = At(c.scrollX, c.scrollY);
        // Client pixel plus scroll position, less the gap of 20, is the pixel in the stack. The
        // stride of 800 divides it into page and rest, and the rest times 10 is the layout unit.
        // For the scrolled case: 10 + 1650 - 20 = 1640, which is page 2 and 40 pixels, so 400.
        const PagePoint p = g.ClientToPage(c.x, c.y);
        EXPECT_EQ(p, c.expected) << c.name;
        // The way back is exact in the gaps too, where the point lies above or below its page:
        // 7850 is 50 units past the page's end.
        const Point back = g.PageToClient(p.point.x, p.point.y, p.page);
        EXPECT_EQ(back.x, c.x) << c.name;
        EXPECT_EQ(back.y, c.y) << c.name;
    }
}

TEST_F(StackedPages, ListModeMapsOntoTheFirstRowShown)
{
    settings.SetDrawAsPage(false);
    const PageViewGeometry g = At(40, 12);
    // There are no gaps in list mode: x is (60 + 40) × 10 = 1000. The vertical scroll position 12
    // is a row and comes back as the page, so it is not added to y.
    EXPECT_EQ(g.ClientToPage(60, 30), (PagePoint{12, {1000, 300}}));
    EXPECT_EQ(g.PageToClient(1000, 300, 12), (Point{60, 30}));
}

TEST_F(StackedPages, VisiblePagesAndTheirRectangles)
{
    // Window rows 1000 .. 1600 meet pages 1 (800 .. 1600) and 2 (1600 ..),
    // the latter at its very edge.
    const PageViewGeometry g = At(0, 1000);
    EXPECT_EQ(g.FirstPageShown(), 1);
    EXPECT_FALSE(g.IsPageVisible(0));
    EXPECT_TRUE(g.IsPageVisible(1));
    EXPECT_TRUE(g.IsPageVisible(2));
    EXPECT_FALSE(g.IsPageVisible(3));
    // Top: 20 + 800 - 1000 = -180. Bottom: 780 further down, at 600, which is just the window's
    // lower edge.
    EXPECT_EQ(g.PageRect(1), (Rect{20, -180, 20 + 2900, 600}));
}

TEST_F(StackedPages, FourThousandPagesScaleTheVerticalBarDownTo65000)
{
    // VerticalBar() writes the scale here. Whoever handles thumb messages has to pass the same
    // value to ScrolledY().
    double scale = 0;
    const ScrollBarState bar = At(0, 800000).VerticalBar(4000, &scale);
    // 4000 × 800 + 20 = 3 200 020 pixels.
    EXPECT_NEAR(scale, 3200020.0 / 65000, 1e-12);
    EXPECT_NEAR(scale, 49.2310, 1e-4);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.range, 65000);
    // Both are cut to whole numbers: 600 / 49.23 gives 12 and 800000 / 49.23 gives 16249.
    EXPECT_EQ(bar.page, static_cast<int>(600 / scale));
    EXPECT_EQ(bar.position, static_cast<int>(800000 / scale));

    // Thumb tracking goes back through the same scale, and the far end of
    // the bar stops at the last scroll position (3 200 020 - 600).
    EXPECT_EQ(At(0, 0).ScrolledY(ScrollAction::ThumbTrack, 65000 - 20, 4000, scale),
              static_cast<int>((65000 - 20) * scale));
    // 64988 is as far as a thumb of 12 can go in a range of 65000. Times the scale it is 3199429,
    // 9 pixels too far, so the limit of 3199420 applies.
    EXPECT_EQ(At(0, 0).ScrolledY(ScrollAction::ThumbTrack, 65000 - 12, 4000, scale), 3200020 - 600);
}

TEST_F(StackedPages, FewPagesNeedNoScalingAndAPageCountOfZeroCountsAsOne)
{
    double scale = 0;
    // 2 × 800 + 20 = 1620 pixels, far below 65000, so one step of the bar is one pixel.
    EXPECT_EQ(At(0, 0).VerticalBar(2, &scale), (ScrollBarState{true, 1620, 600, 0}));
    EXPECT_EQ(scale, 1.0);
    // One page needs 820 pixels and fits into 900, so the bar is hidden, though its numbers are
    // still filled in.
    EXPECT_EQ(At(0, 0, 900).VerticalBar(0, &scale), (ScrollBarState{false, 820, 900, 0}));
    EXPECT_EQ(At(0, 0).MaxScrollY(0), 220);
}

TEST_F(StackedPages, ScrollMessagesInPageMode)
{
    // Three pages: scrollY within 0 .. 3 × 800 + 20 − 600 = 1820; scrollX
    // within 0 .. 2900 + 40 − 1000 = 1940.
    struct Case {
        const char* name;
        ScrollAxis axis;
        ScrollAction action;
        // The scroll position before the message, the thumb position it carries and the scroll
        // position after it. The thumb counts only for ThumbTrack.
        int from, thumb, expected;
    };
    // Steps in pixels: 20 for a line and 800 for a page vertically, 145 and 725 horizontally. The
    // 16-bit case is -65000 + 65536 = 536. The horizontal thumb is the one that may pass the
    // limit: 2500 lies beyond 1940.
    const Case cases[] = {
        {"line down: 2.5 % of the stride", ScrollAxis::Vertical, ScrollAction::LineForward, 100, 0, 120},
        {"line up stops at 0", ScrollAxis::Vertical, ScrollAction::LineBack, 10, 0, 0},
        {"page down: one stride", ScrollAxis::Vertical, ScrollAction::PageForward, 100, 0, 900},
        {"page down stops at the last page", ScrollAxis::Vertical, ScrollAction::PageForward, 1500, 0, 1820},
        {"thumb track", ScrollAxis::Vertical, ScrollAction::ThumbTrack, 0, 700, 700},
        {"thumb track is limited too", ScrollAxis::Vertical, ScrollAction::ThumbTrack, 0, 5000, 1820},
        // A 16-bit position past 32767 arrives negative.
        {"negative thumb is a 16-bit value", ScrollAxis::Vertical, ScrollAction::ThumbTrack, 0, -65000, 536},
        {"thumb released changes nothing", ScrollAxis::Vertical, ScrollAction::ThumbPosition, 333, 0, 333},
        {"line right: 5 % of the page width", ScrollAxis::Horizontal, ScrollAction::LineForward, 0, 0, 145},
        {"page left stops at 0", ScrollAxis::Horizontal, ScrollAction::PageBack, 300, 0, 0},
        {"page right: a quarter", ScrollAxis::Horizontal, ScrollAction::PageForward, 100, 0, 825},
        {"page right stops at the edge", ScrollAxis::Horizontal, ScrollAction::PageForward, 1800, 0, 1940},
        {"horizontal thumb is taken as it is", ScrollAxis::Horizontal, ScrollAction::ThumbTrack, 0, 2500, 2500},
    };
    for (const Case& c : cases) {
        // A scale of 1.0 fits here because three pages are far too short for a scaled bar.
        if (c.axis == ScrollAxis::Vertical)
            EXPECT_EQ(At(0, c.from).ScrolledY(c.action, c.thumb, 3, 1.0), c.expected) << c.name;
        else
            EXPECT_EQ(At(c.from, 0).ScrolledX(c.action, c.thumb), c.expected) << c.name;
    }
}

TEST_F(StackedPages, ScrollingALayoutPointToAClientPixel)
{
    // Three pages: scrollY within 0 .. 1820, scrollX within 0 .. 1940, as
    // above; the geometry's own scroll position does not matter.
    struct Case {
        const char* name;
        // The layout point to bring to the client pixel in the next field.
        PagePoint held;
        Point at;
        Point expected;
    };
    // The new position is the point's pixel in the stack less the wanted client pixel, held within
    // the limits. For the first case y is 870 - 300 = 570, while x is 120 - 500 = -380 and becomes
    // 0.
    const Case cases[] = {
        // (1000, 500) on page 1 is pixel (120, 20 + 800 + 50).
        {"a point on page 1 to the window's middle", {1, {1000, 500}}, {500, 300}, {0, 570}},
        {"further right", {1, {10000, 500}}, {500, 300}, {520, 570}},
        {"not before the start", {0, {1000, 500}}, {700, 500}, {0, 0}},
        {"not past the last page or the right edge", {2, {29000, 7800}}, {10, 10}, {1940, 1820}},
    };
    for (const Case& c : cases) {
        // Two starting positions with one expected result: the answer is a new absolute position,
        // not a step from the old one.
        for (const Point& from : {Point{0, 0}, Point{300, 900}}) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(At(from.x, from.y).ScrollShowing(c.held, c.at, 3), c.expected);
        }
    }
    // List mode: the rows stay, x follows.
    settings.SetDrawAsPage(false);
    // x is 10000 / 10 - 600 = 400. y stays at row 12 although the point is asked for at another
    // height.
    EXPECT_EQ(At(40, 12).ScrollShowing(PagePoint{12, {10000, 300}}, Point{600, 30}, 3), (Point{400, 12}));
}

TEST(PageViewListMode, ScrollBars)
{
    double scale = 0;
    // In list mode a unit of the bar is a row and the thumb is one row long, whatever the window's
    // height.
    EXPECT_EQ(listmode::VerticalBar(50, 7, false, &scale), (ScrollBarState{true, 50, 1, 7}));
    EXPECT_EQ(scale, 1.0);
    EXPECT_FALSE(listmode::VerticalBar(50, 0, true, &scale).visible);
    EXPECT_FALSE(listmode::VerticalBar(0, 0, false, &scale).visible);

    const ScrollBarState many = listmode::VerticalBar(130001, 65000, false, &scale);
    // The highest row, 130000, comes to 65000 at a scale of 2. Positions 0 to 65000 make a range
    // of 65001, and row 65000 stands at 32500.
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(many, (ScrollBarState{true, 65001, 1, 32500}));

    // Right edge at 900 client pixels after scrolling 300: 1200 in all.
    EXPECT_EQ(listmode::HorizontalBar(900, 300, 1000), (ScrollBarState{true, 1200, 1000, 300}));
    // Nothing is scrolled away and the right edge at 900 is inside the 1000 pixels of the window,
    // so no bar is needed.
    EXPECT_FALSE(listmode::HorizontalBar(900, 0, 1000).visible);
}

TEST(PageViewListMode, ScrollMessages)
{
    // Rows.
    EXPECT_EQ(listmode::ScrolledY(ScrollAction::LineForward, 0, 5, 100, 1.0), 6);
    // Results stay between row 0 and the last row, here 99. A thumb position is multiplied by the
    // bar's scale: 300 × 2.5 = 750.
    EXPECT_EQ(listmode::ScrolledY(ScrollAction::PageBack, 0, 5, 100, 1.0), 0);
    EXPECT_EQ(listmode::ScrolledY(ScrollAction::PageForward, 0, 95, 100, 1.0), 99);
    EXPECT_EQ(listmode::ScrolledY(ScrollAction::ThumbTrack, 300, 0, 1000, 2.5), 750);
    // An empty list has no last row; the position must stay 0 and not become -1.
    EXPECT_EQ(listmode::ScrolledY(ScrollAction::LineBack, 0, 0, 0, 1.0), 0);
    // Columns: e ÷ 20 and e ÷ 4 of the right edge, within the content.
    EXPECT_EQ(listmode::ScrolledX(ScrollAction::LineForward, 0, 0, 2000, 1000), 100);
    EXPECT_EQ(listmode::ScrolledX(ScrollAction::PageForward, 0, 0, 2000, 1000), 500);
    // The right edge is measured after scrolling, so the content is 800 + 1300 = 2100 pixels wide
    // and the limit is 2100 - 1000 = 1100. A quarter of 1300 would lead to 1125.
    EXPECT_EQ(listmode::ScrolledX(ScrollAction::PageForward, 0, 800, 1300, 1000), 1100);
    EXPECT_EQ(listmode::ScrolledX(ScrollAction::PageBack, 0, 100, 1900, 1000), 0);
}

} // namespace
} // namespace orvex
