/*
 * Checks how a header measures its caption and paints itself, by reading back the calls a
 * TestDevice has logged. MeasureHeight works in layout units, returns the height the header needs
 * and raises the required width passed in, leaving the header's own size alone. Draw gets a
 * rectangle in layout units, divides it by the scale in Papersettings and puts background, caption
 * and sort mark on the device. Both have to break a caption in the same places, or the drawn lines
 * would not fit the measured height.
 */
#include "ElementTestSupport.h"
#include "list/elements/FontCache.h"
#include "list/elements/ListHeader.h"
#include "list/settings/Papersettings.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::TestDevice;
using Op = TestDevice::Op;

// googletest builds this anew for each test, so a scale set or calls logged in one test do not
// reach the next.
class ListHeaderPaintTest : public testing::Test {
protected:
    Papersettings settings; // scale 1: layout units are device pixels
    FontCache fonts;
    TestDevice screen;
    TestDevice printer{true};
};

// The test device makes every character 10 pixels wide and a line as high
// as the font's em height (500 here), so the caption's extent is known.
TEST_F(ListHeaderPaintTest, MeasureGivesCaptionHeightWithinLimitsAndRaisesRequiredWidth)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        bool wordbreak;
        int minHeight;
        int maxHeight;
        int height;
        std::uint32_t required;
    };
    // The required width is the widest line plus 200 of side padding: "Typ" gives 30 + 200 = 230,
    // the broken caption 180 + 200 = 380, the unbroken one 280 + 200 = 480. In the last case three
    // lines make 3 x 500 + 100 = 1600, which maxHeight cuts to 1200.
    const std::vector<Case> cases = {
        // Padding 100, 0, 100, 100: an empty caption is padding + minHeight.
        {"empty caption", "", 2000, false, 1000, 50000, 1100, 200},
        // (100 + 100) x 2 >= 400: no room for a caption at all.
        {"empty caption, padding takes the width", "", 400, false, 1000, 50000, 0, 200},
        {"caption, padding takes the width", "Nr.", 400, false, 100, 50000, 0, 230},
        // One line of 500 + bottom padding 100 = 600, raised to minHeight.
        {"one line below minHeight", "Typ", 2000, false, 1000, 50000, 1000, 230},
        {"one line above minHeight", "Typ", 2000, false, 200, 50000, 600, 230},
        // 280 pixels of text in 450 - 200 = 250: "Geheimhaltungsgrad" (180)
        // and "Bemerkung" (90) on two lines.
        {"word break gives two lines", "Geheimhaltungsgrad Bemerkung", 450, true, 200, 50000, 1100, 380},
        {"without word break one line", "Geheimhaltungsgrad Bemerkung", 450, false, 200, 50000, 600, 480},
        {"maxHeight cuts", "a\nb\nc", 2000, false, 200, 1200, 1200, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListHeader header(c.text, "Feld", 0, 0, c.width, 700);
        header.wordbreak = c.wordbreak;
        header.minHeight = c.minHeight;
        header.maxHeight = c.maxHeight;
        // MeasureHeight only raises the value it is given, so each case has to start from 0.
        std::uint32_t required = 0;
        EXPECT_EQ(header.MeasureHeight(screen, required), c.height);
        EXPECT_EQ(required, c.required);
        EXPECT_EQ(header.GetSize().height, 700) << "the header is only read";
    }
}

TEST_F(ListHeaderPaintTest, AFixedHeightCountsAndAHiddenHeaderNeedsNothing)
{
    ListHeader header("Typ", "Feld", 0, 0, 2000, 700);
    // With no minimum the expected 600 comes from the text alone: one line of 500 and the bottom
    // padding of 100.
    header.minHeight = 0;
    std::uint32_t required = 0;
    settings.SetScale(2.0, 2.0); // em height 250 px, measured back as 500 units
    EXPECT_EQ(header.MeasureHeight(screen, required), 600) << "the scale plays no part";

    header.heightDynamic = false;
    EXPECT_EQ(header.MeasureHeight(screen, required), 700) << "a fixed height stays";

    header.visible = false;
    // The calls above left 230 here. Back at 0, it shows that a hidden header does not touch the
    // width. The absent height also sets a hidden header apart from one whose padding takes the
    // whole width, which measures 0.
    required = 0;
    EXPECT_EQ(header.MeasureHeight(screen, required), std::nullopt);
    EXPECT_EQ(required, 0u);
}

TEST_F(ListHeaderPaintTest, DrawFillsBackgroundAndDrawsCaptionIntoInnerRectangle)
{
    settings.SetScale(10.0, 10.0);
    ListHeader header("Größe", "Feld", 0, 0, 2000, 700);
    header.bkColor = MakeColor(200, 200, 200);
    header.fgColor = MakeColor(0, 0, 128);
    header.fontStyle = 0x20 | 0x01; // right, bold
    header.wordbreak = true;

    // The numbers are left, top, right, bottom and the sort mark; at scale 10 the rectangle
    // becomes 100, 200, 300, 270.
    ASSERT_TRUE(header.Draw(screen, settings, fonts, 1000, 2000, 3000, 2700, 0));
    const auto fills = screen.Rectangles();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{100, 200, 300, 270}));
    EXPECT_EQ(fills[0].brush, Brush::Solid(MakeColor(200, 200, 200)));

    const auto texts = screen.CallsOf(Op::DrawFormattedText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Größe");
    EXPECT_EQ(texts[0].rect, (Rect{110, 200, 290, 260})) << "padding 100, 0, 100, 100 at scale 10";
    EXPECT_EQ(texts[0].flags, kTextNoPrefix | kTextRight) << "each line as the measuring broke it";
    EXPECT_EQ(texts[0].textColor, MakeColor(0, 0, 128));
    EXPECT_EQ(texts[0].backgroundMode, BackgroundMode::Transparent);
    ASSERT_TRUE(texts[0].font);
    EXPECT_EQ(texts[0].font->height, 50);
    EXPECT_EQ(texts[0].font->weight, kFontWeightBold);
    EXPECT_EQ(screen.TextColor(), kColorBlack) << "text colour put back";
    EXPECT_EQ(screen.SelectedFont(), nullptr) << "font put back";

    // Sort mark 1 is asked for on purpose: a screen would show it.
    ASSERT_TRUE(header.Draw(printer, settings, fonts, 1000, 2000, 3000, 2700, 1));
    EXPECT_TRUE(printer.Rectangles().empty()) << "no background on paper";
    EXPECT_EQ(printer.Count(Op::Polygon), 0) << "no sort mark on paper";
    EXPECT_EQ(printer.Count(Op::DrawFormattedText), 1);
}

TEST_F(ListHeaderPaintTest, ACaptionBreaksWhereItsMeasuringBrokeItAtEveryScale)
{
    // "Erstellt am" is 110 units wide (10 a character); a room of 150 - 25
    // - 25 = 100 units takes it on two lines.
    ListHeader header("Erstellt am", "Feld", 0, 0, 150, 700);
    header.border = {25, 0, 25, 100};
    header.wordbreak = true;
    header.minHeight = 0;
    // The test device's characters stay 10 pixels wide at either scale. At scale 10 the room is
    // only 10 pixels, so breaking by device pixels would give other lines than breaking by the 100
    // layout units.
    for (double scale : {1.0, 10.0}) {
        SCOPED_TRACE(scale);
        settings.SetScale(scale, scale);
        std::uint32_t required = 0;
        EXPECT_EQ(header.MeasureHeight(screen, required), 2 * 500 + 100) << "two lines of 500 and the bottom padding";
        EXPECT_EQ(required, 130u) << "\"Erstellt\" and the padding";

        // Both passes draw on the same screen; without this the second would find four text calls
        // instead of two.
        screen.ClearLog();
        ASSERT_TRUE(header.Draw(screen, settings, fonts, 0, 0, 150, 1100, 0));
        const auto texts = screen.CallsOf(Op::DrawFormattedText);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "Erstellt");
        EXPECT_EQ(texts[1].text, "am");
        EXPECT_EQ(texts[1].rect.top, settings.ToDeviceY(500)) << "one layout line below";
    }
}

TEST_F(ListHeaderPaintTest, SortMarkIsARedTriangleAtTheTopRightCorner)
{
    settings.SetScale(10.0, 10.0);
    ListHeader header("Typ", "Feld", 0, 0, 2000, 700);
    struct Case {
        int mark;
        std::vector<Point> corners;
    };
    // At scale 10 the right edge 3000 and the top 2000 are 300 and 200. The mark is 5 pixels wide
    // and 5 high, with its tip midway between 295 and 300, 297.5 cut to 297. Device y grows
    // downward, so a tip at 205 points down.
    const std::vector<Case> cases = {
        {1, {{295, 200}, {300, 200}, {297, 205}}}, // pointing down
        {2, {{295, 205}, {300, 205}, {297, 200}}}, // pointing up
        {0, {}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        TestDevice dc;
        ASSERT_TRUE(header.Draw(dc, settings, fonts, 1000, 2000, 3000, 2700, c.mark));
        const auto polygons = dc.CallsOf(Op::Polygon);
        if (c.corners.empty()) {
            EXPECT_TRUE(polygons.empty());
            continue;
        }
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].points, c.corners);
        EXPECT_EQ(polygons[0].brush, Brush::Solid(MakeColor(255, 0, 0)));
        EXPECT_EQ(polygons[0].pen, Pen{}) << "outlined with the pen in force";
        EXPECT_EQ(dc.CurrentBrush(), Brush{}) << "brush put back";
    }
}

TEST_F(ListHeaderPaintTest, DrawFailsOnInvertedRectanglesAndHiddenHeadersDrawNothing)
{
    ListHeader header("Typ", "Feld", 0, 0, 2000, 700);
    EXPECT_FALSE(header.Draw(screen, settings, fonts, 0, 700, 2000, 0, 0)) << "top below bottom";
    // 50 high, but the padding wants 100 at the bottom: the inner rectangle
    // collapses onto the top and is not inverted.
    EXPECT_TRUE(header.Draw(screen, settings, fonts, 0, 0, 2000, 50, 0));

    header.visible = false;
    TestDevice dc;
    // Top is below bottom here too, yet the call succeeds: being hidden is decided before the
    // rectangle is judged, and it suppresses the sort mark as well.
    EXPECT_TRUE(header.Draw(dc, settings, fonts, 0, 700, 2000, 0, 1));
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
} // namespace orvex
