/*
 * Checks the drawing basics that the layout code builds on: colour words, rectangle intersection,
 * the mapping from logical to device coordinates, and helpers that change pen, brush or clip and
 * put them back. Most tests drive a TestDevice, which logs drawing calls, and then compare the log
 * or the device's current state with worked values. The last test turns to the text layout of the
 * TestDevice itself.
 */
#include "platform/DeviceContext.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::TestDevice;

TEST(DeviceContextTest, ColorWordKeepsRedInTheLowByte)
{
    constexpr Color c = MakeColor(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(ColorRed(c), 0x12);
    EXPECT_EQ(ColorGreen(c), 0x34);
    EXPECT_EQ(ColorBlue(c), 0x56);
    // 300 is 256 + 44, so 44 remains; the value is wrapped and not limited to 255.
    EXPECT_EQ(MakeColor(300, 0, 0), 44u) << "only the low 8 bits of a component count";
}

TEST(DeviceContextTest, IntersectCollapsesWhenRectanglesDoNotMeet)
{
    EXPECT_EQ((Rect{0, 0, 10, 10}.Intersect({5, 5, 20, 20})), (Rect{5, 5, 10, 10}));
    // The greater left edge is 20 and the smaller right edge 10, which taken as they are would
    // give a width of -10. The result has to be empty without a negative size.
    const Rect apart = Rect{0, 0, 10, 10}.Intersect({20, 20, 30, 30});
    EXPECT_TRUE(apart.IsEmpty());
    EXPECT_GE(apart.Width(), 0);
    EXPECT_GE(apart.Height(), 0);
}

TEST(DeviceContextTest, LogicalToDeviceSubtractsWindowAndAddsViewportOrigin)
{
    TestDevice dc;
    dc.SetWindowOrigin({-100, -50});
    dc.SetViewportOrigin({7, 3});
    // x is 10 - (-100) + 7 = 117 and y is 20 - (-50) + 3 = 73.
    EXPECT_EQ(dc.LogicalToDevice(Point{10, 20}), (Point{117, 73}));
    // Both corners move by the same 107 and 53, so the size of 5 by 5 is kept.
    EXPECT_EQ(dc.LogicalToDevice(Rect{0, 0, 5, 5}), (Rect{107, 53, 112, 58}));
}

TEST(DeviceContextTest, FillSolidRectUsesOnePixelPenAndBrushOfTheColourAndRestoresThem)
{
    TestDevice dc;
    // Pen and brush differ from what the fill needs, so a fill that used them, or failed to
    // restore them, would show up below.
    dc.SelectPen(Pen{5, MakeColor(1, 2, 3)});
    dc.SelectBrush(Brush::Hollow());
    dc.FillSolidRect({1, 2, 30, 40}, MakeColor(200, 0, 0));

    const auto rects = dc.Rectangles();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(rects[0].pen, (Pen{1, MakeColor(200, 0, 0)}));
    EXPECT_EQ(rects[0].brush, Brush::Solid(MakeColor(200, 0, 0)));
    EXPECT_EQ(dc.CurrentPen(), (Pen{5, MakeColor(1, 2, 3)}));
    EXPECT_EQ(dc.CurrentBrush(), Brush::Hollow());
}

TEST(DeviceContextTest, ScopedClipRestoresThePreviousClipOrNone)
{
    TestDevice dc;
    {
        ScopedClip outer(dc, {0, 0, 100, 100});
        {
            // Intersecting keeps the inner clip within the outer one: the right and bottom edges
            // of 200 are cut to 100.
            ScopedClip inner(dc, {50, 50, 200, 200}, /*intersect=*/true);
            EXPECT_EQ(dc.ClipRect(), (Rect{50, 50, 100, 100}));
        }
        EXPECT_EQ(dc.ClipRect(), (Rect{0, 0, 100, 100}));
        {
            // Without the flag the new clip replaces the outer one and may reach beyond it;
            // leaving the scope brings the outer one back.
            ScopedClip replacing(dc, {50, 50, 200, 200});
            EXPECT_EQ(dc.ClipRect(), (Rect{50, 50, 200, 200}));
        }
    }
    // No clip at all is a state of its own, different from an empty rectangle, and the outermost
    // scope must return to it.
    EXPECT_FALSE(dc.ClipRect().has_value());
}

// The test device is the yardstick for every layout test, so its own
// formatted-text layout must behave like a real device's.
TEST(TestDeviceTest, FormattedTextBreaksAtBlanksAndAligns)
{
    TestDevice dc;
    dc.SelectFont(dc.MakeFont({"Arial", 20}));
    struct Case {
        const char* name;
        const char* text;
        unsigned flags;
        std::vector<std::string> lines;
        std::vector<int> xs;
    } cases[] = {
        {"no word break keeps one line", "alpha beta", kTextLeft, {"alpha beta"}, {0}},
        {"word break at the blank", "alpha betas", kTextWordBreak, {"alpha", "betas"}, {0, 0}},
        {"line breaks always count", "a\r\n\nb", kTextLeft, {"a", "", "b"}, {0, 0, 0}},
        {"centred halves the free space", "abc", kTextCenter, {"abc"}, {35}},
        {"right-aligned", "abc", kTextRight, {"abc"}, {70}},
        {"prefix hides the ampersand", "&Datei", kTextLeft, {"Datei"}, {0}},
        {"no prefix keeps it", "&Datei", kTextNoPrefix, {"&Datei"}, {0}},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, because the first logged text call is taken as this
        // case's own.
        dc.ClearLog();
        const Rect r = dc.MeasureFormattedText(c.text, {0, 0, 100, 10}, c.flags);
        dc.DrawFormattedText(c.text, {0, 0, 100, 10}, c.flags);
        const auto drawn = dc.CallsOf(TestDevice::Op::DrawFormattedText).at(0).lines;
        // Stops before the loop if the counts differ, since i also indexes the expected lines and
        // positions.
        ASSERT_EQ(drawn.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, c.lines[i]) << c.name;
            EXPECT_EQ(drawn[i].x, c.xs[i]) << c.name;
            EXPECT_EQ(drawn[i].y, static_cast<int>(i) * 20) << c.name;
        }
        // The measured height follows the number of lines, not the height of 10 passed in.
        EXPECT_EQ(r.Height(), static_cast<int>(c.lines.size()) * 20) << c.name;
    }
}

} // namespace
} // namespace orvex
