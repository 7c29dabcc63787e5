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
    ColumnMeasures measures; // what measuring keeps of the cells
    ColumnMeasures widths;   // what drawing keeps of the characters
    TestDevice screen;
    TestDevice printer{true};

    /// The rows' heights as a pagination would hand them to DrawRows.
    std::vector<std::uint32_t> Heights() const
    {
        std::vector<std::uint32_t> heights;
        for (const ListColumn::Row& row : column.Rows())
            heights.push_back(row.height);
        return heights;
    }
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
        EXPECT_EQ(column.MeasureRow(0, screen, measures, required), c.height);
        EXPECT_EQ(required, c.required);
    }
}

TEST_F(ListColumnPaintTest, MeasureRowKeepsFixedHeightsAndIgnoresRowsOutside)
{
    column.AddRow("a\nb\nc", 777, 0, 0);
    column.heightDynamic = false;
    std::uint32_t required = 50;
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 777u);
    EXPECT_EQ(required, 200u) << "the padding counts even so";

    column.heightDynamic = true;
    required = 5000;
    EXPECT_EQ(column.MeasureRow(1, screen, measures, required), 0u);
    EXPECT_EQ(required, 5000u);

    // A device that measures nothing gives the row minHeight.
    screen.SetCharWidthsFail(true);
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 500u);
    EXPECT_EQ(column.GetRowHeight(0), 777u) << "the column is only read";
}

TEST_F(ListColumnPaintTest, AKeptMeasureServesUntilTheTextOrTheWidthChanges)
{
    column.AddRow("a", 0, 0, 0);
    std::uint32_t required = 0;
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 600u);
    // The same text at the same width is not laid out again: a device
    // that measures nothing any more does not change the kept height.
    screen.SetCharWidthsFail(true);
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 600u);
    screen.SetCharWidthsFail(false);

    column.SetRow(0, "a\nb", 0, 0);
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 1100u) << "a new text is measured";
    header.SetSize(150, 700);
    column.SetRow(0, "abc", 0, 0);
    column.wordbreak = true;
    // No room inside the padding: each character fits no line and gets one
    // of its own, three lines of 500 and the bottom padding.
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 1600u) << "a new layout is measured";

    // A measure kept for another column with the same stamps is not taken.
    ListHeader otherHeader{"", "Feld", 0, 0, 2000, 700};
    ListColumn other{otherHeader, nullptr};
    other.AddRow("x\ny\nz", 0, 0, 0);
    EXPECT_EQ(other.MeasureRow(0, screen, measures, required), 1600u);
}

// Shaped text: joined, the Arabic word is 20 units wide, not 5 x 10.
// PrepareMeasure shapes its pieces on the calling thread into the
// measures, so that the rows, the natural widths and the widest words are
// measured without a device by the shaped widths; drawing shapes for
// itself into its own widths.
TEST_F(ListColumnPaintTest, ShapedCellsAreMeasuredWithoutADeviceByThePiecesThatPrepareMeasureShaped)
{
    screen.SetRunWidth("مرحبا", 20);
    screen.SetRunWidth("مرحبا مرحبا", 50); // drawn as one run
    column.wordbreak = true;
    column.AddRow("مرحبا مرحبا", 0, 0, 0);
    column.AddRow("Typ", 0, 0, 0);
    ASSERT_TRUE(column.PrepareMeasure(screen, measures, 2));

    std::vector<long long> natural(2);
    std::vector<long long> words(2);
    column.NaturalWidths(measures, 0, 2, natural, words);
    EXPECT_EQ(natural, (std::vector<long long>{250, 230})) << "20 + 10 + 20 and the padding";
    EXPECT_EQ(words, (std::vector<long long>{220, 230})) << "a shaped word, not the whole Arabic text";
    EXPECT_EQ(column.NaturalWidth(measures, 0, 2), 250u);

    // 49 units offer no room for both words shaped; by their characters
    // not even 60 would.
    header.SetSize(249, 700);
    column.MeasureRows(measures, 0, 2);
    screen.SetCharWidthsFail(true);
    std::uint32_t required = 0;
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 1100u) << "two lines";
    EXPECT_EQ(required, 220u);
    EXPECT_EQ(screen.Count(Op::GetLayoutRunWidth), 1) << "every piece shaped once, in PrepareMeasure";

    header.SetSize(250, 700);
    column.MeasureRows(measures, 0, 2);
    required = 0;
    EXPECT_EQ(column.MeasureRow(0, screen, measures, required), 600u) << "one line";
    EXPECT_EQ(required, 250u);

    screen.SetCharWidthsFail(false);
    screen.ClearLog();
    const std::vector<std::uint32_t> heights{600, 600};
    ASSERT_TRUE(column.DrawRows(screen, settings, fonts, widths, 0, 0, 5000, 0, 1, {}, heights));
    const auto runs = screen.CallsOf(Op::DrawRun);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].width, 50);
    EXPECT_TRUE(runs[0].rightToLeft);
}

TEST_F(ListColumnPaintTest, DrawRowsStacksRowsDownwardInTheirTextColours)
{
    settings.SetScale(10.0, 10.0);
    column.AddRow("a", 1000, 0, 0);
    column.AddRow("b", 2000, 0, 0);
    column.AddRow("c", 1000, 0, 0);
    column.SetRowColor(true, MakeColor(0, 128, 0), 1);
    const std::vector<std::uint32_t> flags(3, 0);

    ASSERT_EQ(column.DrawRows(screen, settings, fonts, widths, 1000, 3000, 20000, 0, 3, flags, Heights()), 7000);
    const auto glyphs = screen.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    // Inner left (1000 + 100) / 10; tops 3000, 4000, 6000 over 10.
    EXPECT_EQ((Point{glyphs[0].x, glyphs[0].y}), (Point{110, 300}));
    EXPECT_EQ((Point{glyphs[1].x, glyphs[1].y}), (Point{110, 400}));
    EXPECT_EQ((Point{glyphs[2].x, glyphs[2].y}), (Point{110, 600}));
    EXPECT_EQ(glyphs[0].color, 0xFF0000u) << "the column's blue";
    EXPECT_EQ(glyphs[1].color, MakeColor(0, 128, 0)) << "the row's own colour";
    EXPECT_EQ(glyphs[0].font.height, 50);
    EXPECT_EQ(screen.TextColor(), kColorBlack);

    TestDevice part;
    ASSERT_EQ(column.DrawRows(part, settings, fonts, widths, 1000, 3000, 20000, 1, 2, flags, Heights()), 5000);
    ASSERT_EQ(part.GlyphLines(), std::vector<std::string>{"b"});
    EXPECT_EQ(part.Glyphs()[0].y, 300) << "the first row drawn starts at the top";

    TestDevice none;
    EXPECT_EQ(column.DrawRows(none, settings, fonts, widths, 1000, 3000, 20000, 2, 2, flags, Heights()), 3000)
        << "no row: the top";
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
        ASSERT_TRUE(column.DrawRows(dc, settings, fonts, widths, 1000, 3000, 20000, 0, 1, flags, Heights()));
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
    EXPECT_EQ(column.DrawRows(screen, settings, fonts, widths, 0, 1000, 4000, 0, 1, flags, Heights()), 4000)
        << "cut to the area";
    EXPECT_EQ(column.GetRowHeight(0), 5000u) << "the column is only read";

    EXPECT_EQ(column.DrawRows(screen, settings, fonts, widths, 0, 4000, 1000, 0, 1, flags, Heights()), std::nullopt)
        << "bottom above top";
    column.SetRowHeight(0, 0xFFFFFF00u);
    EXPECT_EQ(column.DrawRows(screen, settings, fonts, widths, 0, 1000, 4000, 0, 1, flags, Heights()), std::nullopt)
        << "bottom overflows";
}

} // namespace
} // namespace orvex
