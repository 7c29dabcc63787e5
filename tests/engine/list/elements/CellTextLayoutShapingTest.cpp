/*
 * Measures and draws cells whose text needs shaping, such as Hebrew, Arabic, Thai and combining
 * accents, against a test device that logs its calls. Widths come from whole shaped runs here, not
 * from single characters, and a run is drawn in one piece with its direction. The tests compare
 * lines, sizes and logged runs, and check that plain text stays on the character path. The log
 * adds up over calls, so it is cleared where a case has to see its own runs only.
 */
#include "list/elements/CellTextLayout.h"
#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::TestDevice;
using Lines = std::vector<std::string>;

// As in CellTextLayoutTest: characters 10 units wide, a column of width W
// offers W - 200, and at scale 1 a unit is a pixel. A shaped run is as
// wide as its characters unless the test gives it a width of its own.
class CellTextLayoutShapingTest : public ::testing::Test {
protected:
    // Clearing the log after the font is made leaves only the calls of the layout in it.
    void SetUp() override
    {
        font = dc.MakeFont({"Arial", 50});
        dc.ClearLog();
        words.AddLine("Sil-ben-tren-nung");
    }

    // Adds the 200 units of padding back, so a test can state the room for text directly.
    static CellTextLayout::Cell CellFor(const char* text, int avail, bool wordbreak = true, int style = 0)
    {
        CellTextLayout::Cell cell;
        cell.text = text;
        cell.wordbreak = wordbreak;
        cell.fontStyle = style;
        cell.columnWidth = avail + 200;
        cell.rowHeight = 500;
        return cell;
    }

    TestDevice dc;
    Papersettings settings;
    FontPtr font;
    HyphenationWords words;
};

// The required width is 200 of padding plus the widest line. The two Arabic words take 20 + 10 +
// 20 = 50 units: they fit at 50, while at 49 they break and the need falls to 200 + 20 = 220.
TEST_F(CellTextLayoutShapingTest, ShapedTextBreaksAtItsWordsAndClustersByItsShapedWidths)
{
    // Joined, the Arabic word is 20 wide, not 5 x 10.
    dc.SetRunWidth("مرحبا", 20);
    struct Case {
        const char* name;
        const char* text;
        int avail;
        bool wordbreak;
        Lines expected;
        int requiredWidth;
    } cases[] = {
        {"two Hebrew words at the blank", "שלום עולם", 50, true, {"שלום", "עולם"}, 240},
        // สวัสดี | ชาว | โลก: 60, 30 and 30 wide.
        {"Thai at its words, without blanks", "สวัสดีชาวโลก", 70, true, {"สวัสดี", "ชาวโลก"}, 260},
        {"the shaped width fits both words", "مرحبا مرحبا", 50, true, {"مرحبا مرحبا"}, 250},
        {"the shaped width is one unit too wide", "مرحبا مرحبا", 49, true, {"مرحبا", "مرحبا"}, 220},
        // Each "é" is a letter and its accent, 20 wide: none is split.
        {"a word too long for the line breaks between clusters", "e\u0301e\u0301e\u0301", 25, true,
         {"e\u0301", "e\u0301", "e\u0301"}, 220},
        {"two clusters to a line where they fit", "e\u0301e\u0301e\u0301", 40, true,
         {"e\u0301e\u0301", "e\u0301"}, 240},
        {"without word break a paragraph stays whole", "שלום עולם", 50, false, {"שלום עולם"}, 290},
        {"paragraphs and leading blanks as always", "  שלום\nעולם", 50, true, {"שלום", "עולם"}, 240},
    };
    CellTextLayout layout(settings, &words);
    for (const Case& c : cases) {
        const auto result = layout.Measure(dc, font, CellFor(c.text, c.avail, c.wordbreak), 0);
        ASSERT_TRUE(result.laidOut) << c.name;
        EXPECT_EQ(result.lines, c.expected) << c.name;
        EXPECT_EQ(result.requiredWidth, c.requiredWidth) << c.name;
        const auto extent = layout.MeasureExtent(dc, font, CellFor(c.text, c.avail, c.wordbreak), 0);
        EXPECT_EQ(extent.requiredWidth, result.requiredWidth) << c.name;
        EXPECT_EQ(extent.rowHeight, result.rowHeight) << c.name;
    }
}

// x is where a run is painted, textX where it stands in reading order: the Hebrew run follows
// "Bericht " at 100 + 80 = 180, and the number follows that at 180 + 50 = 230, though it is
// painted at 180.
TEST_F(CellTextLayoutShapingTest, RunsAreDrawnInVisualOrderWithTheirTextInLogicalOrder)
{
    CellTextLayout layout(settings, &words);
    layout.Draw(dc, font, CellFor("Bericht שלום 2025", 300), 0, {100, 200, 400, 400});
    const auto runs = dc.CallsOf(TestDevice::Op::DrawRun);
    ASSERT_EQ(runs.size(), 3u);
    struct Expected {
        const char* text;
        bool rightToLeft;
        int x;
        int width;
        int textX;
    } expected[] = {
        // On the page: "Bericht ", the number, then the Hebrew word (and the
        // blank after it) from the right. The text layer keeps the order in
        // which they were written.
        {"Bericht ", false, 100, 80, 100},
        {"2025", false, 180, 40, 230},
        {"שלום ", true, 220, 50, 180},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].rightToLeft, expected[i].rightToLeft) << i;
        EXPECT_EQ(runs[i].point, (Point{expected[i].x, 200})) << i;
        EXPECT_EQ(runs[i].width, expected[i].width) << i;
        EXPECT_EQ(runs[i].textX, expected[i].textX) << i;
    }
    // The blank written after the Hebrew word ends up to its left, since it belongs to the
    // right-to-left run.
    EXPECT_EQ(dc.GlyphLines(), (Lines{"Bericht 2025 םולש"}));
    EXPECT_EQ(dc.Count(TestDevice::Op::PlaceChars), 0);
}

// Right-to-left text does not move to the right by itself; the style decides, with 0x20 giving 190
// - 20 = 170.
TEST_F(CellTextLayoutShapingTest, RightToLeftTextKeepsTheCellsAlignment)
{
    dc.SetRunWidth("مرحبا", 20);
    struct Case {
        const char* name;
        int style;
        int x;
    } cases[] = {
        {"left", 0x00, 100},
        {"centred: (90 - 20) / 2", 0x10, 135},
        {"right", 0x20, 170},
    };
    CellTextLayout layout(settings, &words);
    for (const Case& c : cases) {
        dc.ClearLog();
        layout.Draw(dc, font, CellFor("مرحبا", 90, true, c.style), 0, {100, 200, 190, 400});
        const auto runs = dc.CallsOf(TestDevice::Op::DrawRun);
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_TRUE(runs[0].rightToLeft) << c.name;
        EXPECT_EQ(runs[0].point.x, c.x) << c.name;
        EXPECT_EQ(runs[0].width, 20) << c.name;
    }
}

// Greek, Chinese and accented Latin letters go through PlaceChars. The last check is needed
// because both zero counts would also hold if nothing had been drawn.
TEST_F(CellTextLayoutShapingTest, TextWithoutComplexCharactersNeverAsksForShapedRuns)
{
    CellTextLayout layout(settings, &words);
    for (const char* text : {"Grüße, Grüße", "Οικονομική έκθεση", "年度报告", "/Projekte/2025/Bericht_1.pdf"}) {
        layout.Measure(dc, font, CellFor(text, 60), 0);
        layout.Draw(dc, font, CellFor(text, 60), 0, {100, 200, 160, 400});
    }
    EXPECT_EQ(dc.Count(TestDevice::Op::GetLayoutRunWidth), 0);
    EXPECT_EQ(dc.Count(TestDevice::Op::DrawRun), 0);
    EXPECT_GT(dc.Count(TestDevice::Op::PlaceChars), 0);
}

} // namespace
} // namespace orvex
