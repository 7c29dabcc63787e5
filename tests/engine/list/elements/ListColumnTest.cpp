/*
 * Checks how ListHeader and ListColumn turn into script text and back, and how a column keeps its
 * rows. Saving adds one child to a parent ScriptSaveObject and compares that child's text; loading
 * goes from text through test::ParseNode to Load, whose return code counts along with the fields
 * it set. A column refers to its header, so each test creates the header first and lets it outlive
 * the column. The last tests work on the objects directly, without script text.
 */
#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/ScriptTextSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace orvex;

using test::Lines;

TEST(ListHeader, SavesEveryAttributeInItsFixedOrder)
{
    ListHeader header("Datei name", "Dateiname_IDV", 3, 4, 5000, 700);
    header.visible = false;
    header.wordbreak = true;
    header.heightDynamic = false;
    header.fontSize = 450;
    header.fontStyle = 0x11;
    header.minHeight = 600;
    header.maxHeight = 9000;
    header.border = {10, 20, 30, 40};
    header.fontName = "Liberation Sans";
    // Colours keep red in the lowest byte: 0x332211 is red 0x11, green 0x22 and blue 0x33 and is
    // saved as 17,34,51, while the 0x0000FF below comes out as 255,0,0.
    header.bkColor = 0x332211;
    header.fgColor = 0x0000FF;

    ScriptSaveObject parent("Root", "1.0");
    header.Save(parent);
    ASSERT_EQ(parent.GetObjectCount(), 1);
    EXPECT_EQ(parent.GetObject(0).SaveText(), Lines({
                                                  "ListHeader[1.1]",
                                                  "{",
                                                  "  HeightDynamic(FALSE);",
                                                  "  Wordbreak(TRUE);",
                                                  "  Visible(FALSE);",
                                                  "  Fontsize(450);",
                                                  "  Fontstyle(17);",
                                                  "  Images(3,4);",
                                                  "  MinMaxHeight(600,9000);",
                                                  "  Size(5000,700);",
                                                  "  Border(10,20,30,40);",
                                                  "  Fontname(Liberation\\_Sans);",
                                                  "  Name(Dateiname_IDV);",
                                                  "  Text(Datei\\_name);",
                                                  "  BkColor(17,34,51);",
                                                  "  FgColor(255,0,0);",
                                                  "}",
                                              }));
}

// The test sets editable, border and minHeight; the other lines pin the defaults, among them a
// font size of 500, a white background and blue text.
TEST(ListColumn, SavesEveryAttributeInItsFixedOrderWithoutRows)
{
    ListHeader header;
    ListColumn column(header, nullptr);
    column.AddRow("not saved", 0, 0, 0);
    column.editable = true;
    column.border = {1, 2, 3, 4};
    // Both height limits share one line, so changing this one writes 400 beside the default 50000.
    column.minHeight = 400;

    ScriptSaveObject parent("Root", "1.0");
    column.Save(parent);
    ASSERT_EQ(parent.GetObjectCount(), 1);
    EXPECT_EQ(parent.GetObject(0).SaveText(), Lines({
                                                  "ListColumn[1.1]",
                                                  "{",
                                                  "  HeightDynamic(TRUE);",
                                                  "  Wordbreak(FALSE);",
                                                  "  Fontsize(500);",
                                                  "  Fontstyle(0);",
                                                  "  MinMaxHeight(400,50000);",
                                                  "  Border(1,2,3,4);",
                                                  "  Fontname(Arial);",
                                                  "  BkColor(255,255,255);",
                                                  "  FgColor(0,0,255);",
                                                  "  Editable(TRUE);",
                                                  "}",
                                              }));
}

// Comparing two saved texts covers what Save writes without naming each field. An attribute that
// Load dropped would show if its value here differs from the default.
TEST(ListHeader, SaveAndLoadGiveTheSameHeader)
{
    ListHeader original("Größe\n(Byte)", "Groesse_IDV", 1, 2, 2500, 900);
    original.wordbreak = true;
    original.fontStyle = 0x21;
    original.bkColor = 0xC0C0C0;
    ScriptSaveObject parent("Root", "1.0");
    original.Save(parent);

    ListHeader copy;
    ASSERT_EQ(copy.Load(*test::ParseNode(parent.GetObject(0).SaveText()), test::Quiet()), 0);
    ScriptSaveObject again("Root", "1.0");
    copy.Save(again);
    EXPECT_EQ(again.SaveText(), parent.SaveText());
    // The text form turns a line break into CR LF.
    EXPECT_EQ(copy.text, "Größe\r\n(Byte)");
}

// The version in the brackets decides how Fontsize is read: the same 500 becomes 428 under 1.0 and
// stays 500 under 1.1 and 2.0. Header and column have to convert alike.
TEST(ListColumnLoad, ConvertsTheOldFontSizeUnitOnlyForVersion10)
{
    struct Case {
        const char* version;
        int expected;
    };
    for (const Case& c : {Case{"1.0", 428}, Case{"1.1", 500}, Case{"2.0", 500}}) {
        const std::string version = c.version;
        const auto node = test::ParseNode("ListColumn[" + version + "]\r\n{\r\n  Fontsize(500);\r\n}\r\n");
        ListHeader header;
        ListColumn column(header, nullptr);
        ASSERT_EQ(column.Load(*node, test::Quiet()), 0);
        EXPECT_EQ(column.fontSize, c.expected) << version;

        const auto headerNode = test::ParseNode("ListHeader[" + version + "]\r\n{\r\n  Fontsize(500);\r\n}\r\n");
        ASSERT_EQ(header.Load(*headerNode, test::Quiet()), 0);
        EXPECT_EQ(header.fontSize, c.expected) << version;
    }
}

// A name the column does not know is skipped with its values and is no error: Load still returns 0
// and goes on to read minmaxheight and FONTNAME.
TEST(ListColumnLoad, ReadsNamesWithoutCaseAndColoursByTheirLowEightBits)
{
    const auto node = test::ParseNode(Lines({
        "ListColumn[1.1]",
        "{",
        "  fgcolor(300,1,2);",
        "  BKCOLOR(10,20,30);",
        "  border(5,6,7,8);",
        "  Unknown(1,2,3,4,5);",
        "  minmaxheight(700,800);",
        "  FONTNAME(Courier\\_New);",
        "}",
    }));
    ListHeader header;
    ListColumn column(header, nullptr);
    ASSERT_EQ(column.Load(*node, test::Quiet()), 0);
    // 300 & 255 is 44, so the three values give 44 + 256 + 131072 = 131372; a value above 255 is
    // cut to its low byte, not limited to 255.
    EXPECT_EQ(column.fgColor, (300u & 255u) | (1u << 8) | (2u << 16));
    EXPECT_EQ(column.bkColor, 10u | (20u << 8) | (30u << 16));
    EXPECT_EQ(column.border, (std::array<std::int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(column.minHeight, 700);
    EXPECT_EQ(column.maxHeight, 800);
    EXPECT_EQ(column.fontName, "Courier New");
}

// Border wants four values and gets three. Load does not undo what it has already set, so a caller
// that sees 3 holds a partly loaded column.
TEST(ListColumnLoad, WrongValueCountStopsWithThreeAndKeepsWhatCameBefore)
{
    test::RecordingNotifier notifier;
    const auto node = test::ParseNode(Lines({
        "ListColumn[1.1]",
        "{",
        "  Fontstyle(1);",
        "  Border(1,2,3);",
        "  Fontsize(999);",
        "}",
    }));
    ListHeader header;
    ListColumn column(header, nullptr);
    EXPECT_EQ(column.Load(*node, notifier), 3);
    EXPECT_EQ(column.fontStyle, 1);
    EXPECT_EQ(column.fontSize, 500) << "attributes after the faulty one are not read";
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_EQ(notifier.traces[0], std::make_pair(4, std::string("Unbekannte Menge Parameter")));

    // The header follows the same rule: Size wants a width and a height. The trace count is
    // checked above this load because it reports to the same notifier.
    const auto headerNode = test::ParseNode("ListHeader[1.1]\r\n{\r\n  Size(1);\r\n}\r\n");
    EXPECT_EQ(header.Load(*headerNode, notifier), 3);
}

// Editable's value arrives as " true " and is trimmed and read without regard to case. Wordbreak's
// " TRUE" keeps its leading blank and so is not taken for TRUE.
TEST(ListColumnLoad, OnlyEditableTrimsItsBooleanValue)
{
    // "\_" is an escaped blank that survives the reader's trimming.
    const auto node = test::ParseNode(Lines({
        "ListColumn[1.1]",
        "{",
        "  Editable(\\_true\\_);",
        "  Wordbreak(\\_TRUE);",
        "  HeightDynamic(yes);",
        "}",
    }));
    ListHeader header;
    ListColumn column(header, nullptr);
    ASSERT_EQ(column.Load(*node, test::Quiet()), 0);
    EXPECT_TRUE(column.editable);
    EXPECT_FALSE(column.wordbreak);
    // heightDynamic starts out true, so this shows that an unknown word is stored as false and not
    // passed over.
    EXPECT_FALSE(column.heightDynamic);
}

// While a header is hidden, SetSize and SetHeight change nothing and GetSize reports 0 x 0. The
// size set before hiding comes back with SetVisible(true); one set in the meantime is lost.
TEST(ListHeader, HiddenHeaderHasNoSizeAndKeepsItsStoredOne)
{
    ListHeader header("A", "a", 0, 0, 3000, 800);
    // A negative width is stored as 0, while the height is taken as given.
    header.SetSize(-5, 900);
    EXPECT_EQ(header.GetSize(), (ListHeader::Size{0, 900}));
    header.SetSize(3000, 800);
    header.SetVisible(false);
    EXPECT_EQ(header.GetSize(), (ListHeader::Size{0, 0}));
    header.SetSize(100, 100);
    header.SetHeight(5);
    header.SetVisible(true);
    EXPECT_EQ(header.GetSize(), (ListHeader::Size{3000, 800}));
}

TEST(ListHeader, MatchesFieldNamesWithoutCase)
{
    ListHeader header("", "GGrad_IDV");
    EXPECT_TRUE(header.MatchesName("ggrad_idv"));
    EXPECT_TRUE(header.MatchesName("GGRAD_IDV"));
    EXPECT_FALSE(header.MatchesName("GGrad_IDV "));
    EXPECT_FALSE(header.MatchesName("GGrad"));
    ListHeader umlaut("", "Größe_IDV");
    // Case is folded one character to one: Ö matches ö, but SS does not match ß. The next check
    // passes because it keeps the ß.
    EXPECT_FALSE(umlaut.MatchesName("GRÖSSE_IDV"));
    EXPECT_TRUE(umlaut.MatchesName("GRÖßE_idv"));
}

TEST(ListColumn, PerRowDataStaysTogetherAndIgnoresRowsOutsideTheColumn)
{
    ListHeader header;
    ListColumn column(header, nullptr);
    EXPECT_EQ(column.AddRow("a", 10, 1, 2), 0);
    EXPECT_EQ(column.AddRow("b", 20, 3, 4), 1);

    column.SetRow(1, "B", 7, 8);
    EXPECT_EQ(column.GetText(1), "B");
    EXPECT_EQ(column.GetRowHeight(1), 20u) << "SetRow keeps the height";
    EXPECT_EQ(column.Rows()[1].valueA, 7u);
    EXPECT_EQ(column.Rows()[1].valueB, 8u);

    // The flag picks one of two separate colours, true for the text and false for the background,
    // and setting one leaves the other. kNoColor takes a colour away again.
    column.SetRowColor(true, 0x123456, 0);
    column.SetRowColor(false, 0x654321, 0);
    EXPECT_EQ(column.GetRowColor(true, 0), 0x123456u);
    EXPECT_EQ(column.GetRowColor(false, 0), 0x654321u);
    column.SetRowColor(true, ListColumn::kNoColor, 0);
    EXPECT_EQ(column.GetRowColor(true, 0), ListColumn::kNoColor);

    // 2 is the first index past the two rows. Setters ignore such rows and add none, as the count
    // below confirms; getters answer with empty text, height 0 and kNoColor.
    for (const int outside : {-1, 2, 1000}) {
        column.SetRow(outside, "x", 0, 0);
        column.SetRowHeight(outside, 5);
        column.SetRowColor(false, 0, outside);
        EXPECT_EQ(column.GetText(outside), "");
        EXPECT_EQ(column.GetRowHeight(outside), 0u);
        EXPECT_EQ(column.GetRowColor(false, outside), ListColumn::kNoColor);
    }
    EXPECT_EQ(column.GetRowCount(), 2);

    // Growing the column this way adds rows with empty text and no colour of their own.
    column.SetRowCount(3);
    EXPECT_EQ(column.GetText(2), "");
    EXPECT_EQ(column.GetRowColor(false, 2), ListColumn::kNoColor);
    column.ClearRows();
    EXPECT_EQ(column.GetRowCount(), 0);
}
