#include "ElementTestSupport.h"
#include "list/elements/FontCache.h"
#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "list/settings/Papersettings.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::TestDevice;
using Op = TestDevice::Op;

class ListColumnPaintTest : public testing::Test {
protected:
    Papersettings settings; // scale 1 unless a test sets another
    ListHeader header{"", "Feld", 0, 0, 2000, 700};
    ListColumn column{header, nullptr};
    FontCache fonts;
    TestDevice screen;
    TestDevice printer{true};
};

// Characters are 10 pixels wide; the font size 500 is the line advance;
// padding 100, 0, 100, 100.
TEST_F(ListColumnPaintTest, MeasureRowSetsHeightFromLinesAndRaisesRequiredWidth)
{
    struct Case {
        const char* name;
        std::string text;
        bool wordbreak;
        int minHeight;
        std::uint32_t height;
        std::uint32_t required;
    };
    const std::vector<Case> cases = {
        {"empty cell: padding + minHeight", "", false, 500, 600, 200},
        {"one line: max(500, 500 + 100)", "Typ", false, 500, 600, 230},
        {"minHeight above the text", "Typ", false, 2000, 2000, 230},
        {"empty middle line counts", "a\n\nb", false, 500, 1600, 210},
        {"CR LF is one break", "ab\r\ncd", false, 500, 1100, 220},
        // 1810 pixels in 1800: without word break the line stays whole.
        {"long line without word break", std::string(181, 'x'), false, 500, 600, 2010},
        {"long line with word break", std::string(90, 'x') + " " + std::string(90, 'y'), true, 500, 1100, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        column.ClearRows();
        column.AddRow(c.text, 0, 0, 0);
        column.wordbreak = c.wordbreak;
        column.minHeight = c.minHeight;
        std::uint32_t required = 0;
        column.MeasureRow(0, screen, settings, required);
        EXPECT_EQ(column.GetRowHeight(0), c.height);
        EXPECT_EQ(required, c.required);
    }
}

TEST_F(ListColumnPaintTest, MeasureRowKeepsFixedHeightsAndIgnoresRowsOutside)
{
    column.AddRow("a\nb\nc", 777, 0, 0);
    column.heightDynamic = false;
    std::uint32_t required = 50;
    column.MeasureRow(0, screen, settings, required);
    EXPECT_EQ(column.GetRowHeight(0), 777u);
    EXPECT_EQ(required, 200u) << "the padding counts even so";

    column.heightDynamic = true;
    required = 5000;
    column.MeasureRow(1, screen, settings, required);
    EXPECT_EQ(required, 5000u);
    EXPECT_EQ(column.GetRowHeight(0), 777u);

    // A device that measures nothing leaves the row at minHeight.
    screen.SetCharWidthsFail(true);
    column.MeasureRow(0, screen, settings, required);
    EXPECT_EQ(column.GetRowHeight(0), 500u);
}

TEST_F(ListColumnPaintTest, DrawRowsStacksRowsDownwardInTheirTextColours)
{
    settings.SetScale(10.0, 10.0);
    column.AddRow("a", 1000, 0, 0);
    column.AddRow("b", 2000, 0, 0);
    column.AddRow("c", 1000, 0, 0);
    column.SetRowColor(true, MakeColor(0, 128, 0), 1);
    const std::vector<std::uint32_t> flags(3, 0);

    ASSERT_TRUE(column.DrawRows(screen, settings, fonts, 1000, 3000, 20000, 0, 3, flags));
    const auto glyphs = screen.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    // Inner left (1000 + 100) / 10; tops 3000, 4000, 6000 over 10.
    EXPECT_EQ((Point{glyphs[0].x, glyphs[0].y}), (Point{110, 300}));
    EXPECT_EQ((Point{glyphs[1].x, glyphs[1].y}), (Point{110, 400}));
    EXPECT_EQ((Point{glyphs[2].x, glyphs[2].y}), (Point{110, 600}));
    EXPECT_EQ(glyphs[0].color, 0xFF0000u) << "the column's blue";
    EXPECT_EQ(glyphs[1].color, MakeColor(0, 128, 0)) << "the row's own colour";
    EXPECT_EQ(glyphs[0].font.height, 50);
    EXPECT_EQ(column.lastBottom, 7000);
    EXPECT_EQ(screen.TextColor(), kColorBlack);

    TestDevice part;
    ASSERT_TRUE(column.DrawRows(part, settings, fonts, 1000, 3000, 20000, 1, 2, flags));
    ASSERT_EQ(part.GlyphLines(), std::vector<std::string>{"b"});
    EXPECT_EQ(part.Glyphs()[0].y, 300) << "the first row drawn starts at the top";
    EXPECT_EQ(column.lastBottom, 5000);

    TestDevice none;
    ASSERT_TRUE(column.DrawRows(none, settings, fonts, 1000, 3000, 20000, 2, 2, flags));
    EXPECT_EQ(column.lastBottom, 3000) << "no row: the top";
}

TEST_F(ListColumnPaintTest, BackgroundFollowsMarksRowColoursAndThePrinter)
{
    settings.SetScale(10.0, 10.0);
    const Color grey = MakeColor(200, 200, 200);
    const Color red = MakeColor(255, 0, 0);
    const Color marked = settings.GetMarkedColor();
    struct Case {
        const char* name;
        bool printing;
        Color columnColor;
        std::uint32_t rowColor;
        bool isMarked;
        std::optional<Color> fill;
    };
    const std::vector<Case> cases = {
        {"white column: nothing", false, kColorWhite, ListColumn::kNoColor, false, std::nullopt},
        {"grey column", false, grey, ListColumn::kNoColor, false, grey},
        {"row colour before column colour", false, grey, red, false, red},
        {"mark before row colour", false, kColorWhite, red, true, marked},
        {"paper: no column colour", true, grey, ListColumn::kNoColor, false, std::nullopt},
        {"paper: row colour kept", true, grey, red, false, red},
        {"paper: no mark", true, kColorWhite, ListColumn::kNoColor, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        column.ClearRows();
        column.AddRow("a", 1000, 0, 0);
        column.SetRowColor(false, c.rowColor, 0);
        column.bkColor = c.columnColor;
        TestDevice dc(c.printing);
        const std::vector<std::uint32_t> flags{c.isMarked ? 1u : 0u};
        ASSERT_TRUE(column.DrawRows(dc, settings, fonts, 1000, 3000, 20000, 0, 1, flags));
        const auto fills = dc.Rectangles();
        if (!c.fill) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].rect, (Rect{100, 300, 300, 400}));
        EXPECT_EQ(fills[0].brush, Brush::Solid(*c.fill));
        EXPECT_EQ(fills[0].pen, (Pen{1, *c.fill}));
        EXPECT_EQ(column.bkColor, c.columnColor) << "left as it was";
    }
}

TEST_F(ListColumnPaintTest, DrawRowsCutsOverTallRowsAndRefusesBrokenAreas)
{
    column.AddRow("a", 5000, 0, 0);
    const std::vector<std::uint32_t> flags(1, 0);
    ASSERT_TRUE(column.DrawRows(screen, settings, fonts, 0, 1000, 4000, 0, 1, flags));
    EXPECT_EQ(column.GetRowHeight(0), 3000u);
    EXPECT_EQ(column.lastBottom, 4000);

    EXPECT_FALSE(column.DrawRows(screen, settings, fonts, 0, 4000, 1000, 0, 1, flags)) << "bottom above top";
    column.SetRowHeight(0, 0xFFFFFF00u);
    EXPECT_FALSE(column.DrawRows(screen, settings, fonts, 0, 1000, 4000, 0, 1, flags)) << "bottom overflows";
}

} // namespace
} // namespace orvex
