// Values at the ends of the int range in a layout: the readers clamp the
// lengths and convert the old font-size unit in 64 bits, so that drawing
// and measuring stay inside the int range afterwards. The sanitizer build
// runs these and fails on any overflow on the way.

#include "ElementTestSupport.h"
#include "list/elements/FontCache.h"
#include "list/elements/HFElement.h"
#include "list/elements/HFText.h"
#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "list/settings/Papersettings.h"
#include "support/RecordingNotifier.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvex {
namespace {

// Bound for edges, borders and sizes after loading, used in the tables as M and -M. Unlike the int
// range this one is symmetric, so negating a clamped value cannot overflow.
constexpr int M = kMaxLayoutLength;

// One layout element as script text, followed by the values expected after loading it. The version
// matters: text elements of version 1.0 have their font size converted by 6/7, those of 1.1 keep
// it.
struct ElementCase {
    const char* name;
    const char* keyword;
    const char* version;
    const char* attributes;
    Rect position;
    Rect border;
    int fontSize; // 0 for the kinds without a font
};

class ExtremeElementCases : public testing::TestWithParam<ElementCase> {
protected:
    FontCache fonts;
};

// Takes each element through its whole life: load from text, compare with the clamped values, draw
// on screen and printer, save, and load the saved node again.
TEST_P(ExtremeElementCases, LoadClampsDrawsAndSavesWhatWasRead)
{
    const ElementCase& c = GetParam();
    const auto node = test::ElementNode(c.keyword, c.version, c.attributes);
    auto element = HFElement::CreateFor(*node);
    // CreateFor picks the element by the node's keyword; without an element the rest of the test
    // would dereference null.
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->Load(*node, test::Quiet()), 0);
    EXPECT_EQ(element->GetPosition(), c.position);
    EXPECT_EQ(element->GetBorder(), c.border);
    EXPECT_EQ(element->GetFontSize(), c.fontSize);

    Papersettings settings;
    settings.SetScale(10.0, 10.0);
    settings.SetPageCount(3);
    // The non-zero page border gives the band an origin other than (0, 0), so positions already at
    // the bound are moved further when drawn.
    settings.SetPageBorder(1000, 500, 1000, 500);
    const Rect band = settings.GetBandRect(kHeaderBand); // origin (1000, 500)
    for (const bool printing : {false, true}) {
        test::TestDevice dc(printing);
        // Registers the image that the bitmap case names in its BitmapPath; the other kinds do not
        // refer to it.
        dc.AddImage("logo.jpg", 300, 200);
        // A new cache for each device, so the printer pass cannot reuse anything that was made for
        // the screen.
        ElementCache cache;
        EXPECT_EQ(element->Draw(dc, settings, cache, band), 0);
    }

    // What was read is what is saved: the clamped values, not wrapped ones.
    ScriptSaveObject parent("PaperHeader", "1.0");
    element->Save(parent);
    const auto again = HFElement::CreateFor(parent.GetObject(0));
    ASSERT_EQ(again->Load(parent.GetObject(0), test::Quiet()), 0);
    EXPECT_EQ(again->GetPosition(), c.position);
    EXPECT_EQ(again->GetBorder(), c.border);
    // Holds only if Save marks the node with a version whose font size is not converted: a second
    // conversion would turn 1840700268 into 1577743086.
    EXPECT_EQ(again->GetFontSize(), c.fontSize);
}

// Each number is clamped by itself and edges are not put in order, so the line and the bitmap keep
// a left edge greater than the right one. 99999999999 does not even fit an int and must still end
// at M instead of wrapping. Text elements without a Fontsize line expect the default of 500, and a
// missing Border line leaves the default Rect.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ExtremeElementCases,
    testing::Values(
        // The right edge moved by the band origin overflowed before.
        ElementCase{"TextPastTheRightEnd", "HFText", "1.1",
                    "Position(2800,0,2147483647,2200);\nBorder(-2147483648,2147483647,5,5);\nText(x);\n",
                    {2800, 0, M, 2200}, {-M, M, 5, 5}, 500},
        // 2147483647 * 6 / 7 = 1840700268.86: the product needs 64 bits.
        ElementCase{"OldFontSizeLargest", "HFText", "1.0",
                    "Fontsize(2147483647);\nPosition(0,0,1000,1000);\nText(x);\n", {0, 0, 1000, 1000}, {},
                    1840700268},
        // -2147483648 * 6 / 7 = -1840700269.71, truncated toward zero.
        ElementCase{"OldFontSizeSmallest", "HFDate", "1.0", "Fontsize(-2147483648);\nFormat(%Y);\n", {}, {},
                    -1840700269},
        ElementCase{"PageNumberFarAway", "HFPage", "1.1",
                    "Position(-2147483648,-2147483648,-2147483648,-2147483648);\nFormat(%C/%M);\n",
                    {-M, -M, -M, -M}, {}, 500},
        ElementCase{"RectOverTheWholeRange", "HFRect", "1.0",
                    "Position(-2147483648,-2147483648,2147483647,2147483647);\nBkColor(1,2,3);\nLinesize(2);\n",
                    {-M, -M, M, M}, {}, 0},
        ElementCase{"LineAcrossTheRange", "HFLine", "1.0", "Position(2147483647,-2147483648,-2147483648,2147483647);\n",
                    {M, -M, -M, M}, {}, 0},
        ElementCase{"BitmapBeyondTheIntRange", "HFBitmap", "1.0",
                    "Position(99999999999,0,-99999999999,10);\nBitmapPath(logo.jpg);\n", {M, 0, -M, 10}, {}, 0}),
    [](const testing::TestParamInfo<ElementCase>& info) { return std::string(info.param.name); });

// The header and the column are given as attribute lines and both read under the same version; the
// remaining members are the values expected after loading.
struct ColumnCase {
    const char* name;
    const char* version;
    const char* header;
    const char* column;
    std::array<std::int32_t, 4> headerBorder;
    std::int32_t width;
    std::int32_t height;
    std::array<std::int32_t, 4> columnBorder;
    std::int32_t columnFontSize;
};

class ExtremeColumnCases : public testing::TestWithParam<ColumnCase> {
protected:
    FontCache fonts;
};

// Loads a header and a column with extreme sizes, then measures before drawing, since DrawRows
// takes the measured row heights as input. Finally both are saved and read again to show that the
// values stay the same.
TEST_P(ExtremeColumnCases, LoadClampsMeasuresAndDraws)
{
    const ColumnCase& c = GetParam();
    ListHeader header;
    ListColumn column(header, nullptr);
    const std::string version = c.version;
    ASSERT_EQ(header.Load(*test::ParseNode("ListHeader[" + version + "]\n{\n" + c.header + "}\n"), test::Quiet()), 0);
    ASSERT_EQ(column.Load(*test::ParseNode("ListColumn[" + version + "]\n{\n" + c.column + "}\n"), test::Quiet()), 0);
    EXPECT_EQ(header.border, c.headerBorder);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(column.border, c.columnBorder);
    EXPECT_EQ(column.fontSize, c.columnFontSize);

    Papersettings settings;
    settings.SetScale(10.0, 10.0);
    test::TestDevice dc;
    // The same variable is passed to the header's measurement and then to that of each row.
    std::uint32_t required = 0;
    header.MeasureHeight(dc, required);
    column.AddRow("Bericht Quartal 3", 0, 0, 0);
    // An empty row beside a filled one, so measuring and drawing also meet a cell without text.
    column.AddRow("", 0, 0, 0);
    ColumnMeasures measures;
    std::vector<std::uint32_t> heights;
    for (int row = 0; row < column.GetRowCount(); ++row)
        heights.push_back(column.MeasureRow(row, dc, measures, required));
    // One entry per row: flags and heights must both have two elements to match the two rows added
    // above.
    const std::vector<std::uint32_t> flags(2, 0);
    column.DrawRows(dc, settings, fonts, measures, 1000, 3000, 20000, 0, 2, flags, heights);

    ScriptSaveObject parent("PaperList", "1.0");
    header.Save(parent);
    column.Save(parent);
    ListHeader headerAgain;
    ListColumn columnAgain(headerAgain, nullptr);
    // The children stand in the order of the Save calls, the header at 0 and the column at 1.
    ASSERT_EQ(headerAgain.Load(parent.GetObject(0), test::Quiet()), 0);
    ASSERT_EQ(columnAgain.Load(parent.GetObject(1), test::Quiet()), 0);
    EXPECT_EQ(headerAgain.border, header.border);
    EXPECT_EQ(headerAgain.width, header.width);
    EXPECT_EQ(columnAgain.border, column.border);
    EXPECT_EQ(columnAgain.fontSize, column.fontSize) << "saved as version 1.1: not converted again";
}

// Border and size are bounded by M, but the font size is not: under version 1.1 the column keeps
// 2147483647, and under 1.0 the same number becomes 1840700268 through the 6/7 conversion. Where a
// text has no Border line, the default {100, 0, 100, 100} is expected. The header's extreme
// Fontsize in the last case has no expected value here; it only has to pass through loading,
// measuring and saving.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ExtremeColumnCases,
    testing::Values(
        ColumnCase{"PaddingAtBothEnds", "1.1",
                   "Size(3000,700);\nBorder(2147483647,-2147483648,2147483647,-2147483648);\n",
                   "Border(-2147483648,2147483647,-2147483648,2147483647);\nWordbreak(TRUE);\n", {M, -M, M, -M}, 3000,
                   700, {-M, M, -M, M}, 500},
        // A negative width is kept as a length; only its size is bounded.
        ColumnCase{"NegativeSize", "1.1", "Size(-2147483648,-5);\n", "Fontsize(2147483647);\n", {100, 0, 100, 100},
                   -M, -5, {100, 0, 100, 100}, 2147483647},
        ColumnCase{"OldFontSizeUnit", "1.0", "Fontsize(-2147483648);\nSize(99999999999,700);\n",
                   "Fontsize(2147483647);\nHeightDynamic(TRUE);\n", {100, 0, 100, 100}, M, 700, {100, 0, 100, 100},
                   1840700268}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvex
