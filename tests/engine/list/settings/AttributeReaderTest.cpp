/*
 * Checks how attributes of a script node are turned into members of a layout object, and back. A
 * small base and derived type with one rule table each stand in for the real elements;
 * ReadAttributes walks the node once and applies whichever table knows the name. The remaining
 * tests call the single conversions directly, at the limits of their ranges, and then the Add
 * functions that write attributes. The reader and the writer must agree on value order and
 * spelling, or saved layouts would change on loading.
 */
#include "list/settings/AttributeReader.h"

#include "support/RecordingNotifier.h"
#include "support/ScriptTextSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace orvex {
namespace {

// A base and a derived layout object, as the header and footer elements
// are: the derived one reads its base's table and its own.
struct Shape {
    // The defaults are values that the test inputs do not contain, so a member that was not read
    // can be recognised.
    int width = -1;
    std::string label = "none";
};

struct Box : Shape {
    Color color = kColorWhite;
    int fontSize = -1;
};

// A rule holds the attribute's name, the exact number of values it needs and the function that
// stores them. The count is checked before the function runs, so the function may use its indices
// without a check.
const AttributeRule<Shape> kShapeRules[] = {
    {"Width", 1, [](Shape& s, const ScriptSaveAttribute& a, const ScriptSaveObject&) { s.width = a.GetInt(0); }},
    {"Label", 1, [](Shape& s, const ScriptSaveAttribute& a, const ScriptSaveObject&) { s.label = a.GetValue(0); }},
};

// Fontsize is the one rule here that needs the node as well, because the unit of the number
// depends on the node's version.
const AttributeRule<Box> kBoxRules[] = {
    {"Color", 3, [](Box& b, const ScriptSaveAttribute& a, const ScriptSaveObject&) { b.color = ReadColor(a); }},
    {"Fontsize", 1,
     [](Box& b, const ScriptSaveAttribute& a, const ScriptSaveObject& n) { b.fontSize = ReadFontSize(a, n); }},
};

std::unique_ptr<ScriptSaveObject> BoxNode(const std::string& version, const std::string& attributes)
{
    return test::ParseNode("Box[" + version + "]\n{\n" + attributes + "}\n");
}

TEST(AttributeReaderTest, ReadsEveryTableInFileOrderWithoutCaseAndSkipsUnknownNames)
{
    test::RecordingNotifier notifier;
    Box box;
    // Base and derived attributes are mixed on purpose, and Label appears twice, so reading table
    // by table or stopping at the first match would show.
    const auto node = BoxNode("1.1", "LABEL(first);\ncolor(300,1,-1);\nwidth(12);\nDepth(3);\nLabel(second);\n");
    EXPECT_EQ(ReadAttributes(box, *node, notifier, kShapeRules, kBoxRules), 0);
    EXPECT_EQ(box.width, 12);
    EXPECT_EQ(box.label, "second") << "a later attribute of the same name wins";
    // Only the low byte of each component counts: 300 & 255 = 44, -1 & 255 = 255.
    EXPECT_EQ(box.color, MakeColor(44, 1, 255));
    EXPECT_EQ(box.fontSize, -1) << "not in the file";
    EXPECT_TRUE(notifier.traces.empty());
}

TEST(AttributeReaderTest, WrongValueCountInAnyTableEndsTheWalkWithThree)
{
    // Two cases break a rule of the base table and two a rule of the derived one; the result must
    // be the same for both.
    struct {
        const char* bad;
    } cases[] = {{"Width(1,2);"}, {"Label(a,b);"}, {"Color(1,2);"}, {"Fontsize(1,2);"}};
    for (const auto& c : cases) {
        test::RecordingNotifier notifier;
        Box box;
        const auto node = BoxNode("1.1", std::string("Width(5);\n") + c.bad + "\nLabel(after);\n");
        EXPECT_EQ(ReadAttributes(box, *node, notifier, kShapeRules, kBoxRules), 3) << c.bad;
        EXPECT_EQ(box.width, 5) << c.bad << ": what came before stays";
        EXPECT_EQ(box.label, "none") << c.bad << ": nothing after it is read";
        ASSERT_EQ(notifier.traces.size(), 1u) << c.bad;
        EXPECT_EQ(notifier.traces[0], std::make_pair(4, std::string("Unbekannte Menge Parameter"))) << c.bad;
    }
}

// Color with two values would end the walk with 3 if the box's table were passed. With the shape's
// table alone the name is unknown, so its count is not looked at and Width is still read.
TEST(AttributeReaderTest, AnUnknownNameWithAnyValueCountIsNoError)
{
    test::RecordingNotifier notifier;
    Shape shape;
    EXPECT_EQ(ReadAttributes(shape, *BoxNode("1.1", "Color(1,2);\nWidth(3);\n"), notifier, kShapeRules), 0)
        << "Color is not the shape's";
    EXPECT_EQ(shape.width, 3);
    EXPECT_TRUE(notifier.traces.empty());
}

// The conversions at the ends of the int range: every one must stay defined
// (the sanitizer build runs this) and give the nearest value that makes sense.
TEST(AttributeReaderTest, ConversionsOfExtremeValues)
{
    // Each value is read twice, as a font size and as a length. Only the font size depends on the
    // version: 1.0 is scaled by 6/7, 1.1 is kept. The length ignores the version and is limited to
    // kMaxLayoutLength in both directions, so 16777216 and 16777217 give the same result.
    struct {
        const char* name;
        const char* version;
        const char* value;
        std::int32_t fontSize;
        std::int32_t length;
    } cases[] = {
        // 6/7 truncated toward zero: 700 -> 600, 500 -> 428, -7 -> -6.
        {"OldUnitConverted", "1.0", "700", 600, 700},
        {"OldUnitTruncated", "1.0", "500", 428, 500},
        {"OldUnitNegative", "1.0", "-7", -6, -7},
        {"NewUnitKept", "1.1", "700", 700, 700},
        // 2147483647 * 6 / 7 = 1840700268.857..., -2147483648 * 6 / 7 = -1840700269.714...
        {"OldUnitLargest", "1.0", "2147483647", 1840700268, kMaxLayoutLength},
        {"OldUnitSmallest", "1.0", "-2147483648", -1840700269, -kMaxLayoutLength},
        {"NewUnitLargest", "1.1", "2147483647", INT32_MAX, kMaxLayoutLength},
        // The number reader itself already stops at the int range.
        {"BeyondTheIntRange", "1.0", "99999999999", 1840700268, kMaxLayoutLength},
        {"BeyondTheIntRangeNegative", "1.1", "-99999999999", INT32_MIN, -kMaxLayoutLength},
        {"LengthLimitItself", "1.1", "16777216", 16777216, kMaxLayoutLength},
        {"JustOverTheLengthLimit", "1.1", "16777217", 16777217, kMaxLayoutLength},
    };
    for (const auto& c : cases) {
        // The attribute's name plays no part in the conversions, so one Fontsize attribute serves
        // both.
        const auto node = BoxNode(c.version, std::string("Fontsize(") + c.value + ");\n");
        const ScriptSaveAttribute& attribute = node->GetAttribute(0);
        EXPECT_EQ(ReadFontSize(attribute, *node), c.fontSize) << c.name;
        EXPECT_EQ(ReadLength(attribute, 0), c.length) << c.name;
    }
}

TEST(AttributeReaderTest, RectanglesAreReadAsGivenWithEachEdgeClamped)
{
    // Negative edges are allowed and stay as they are; only the two extreme ones are cut to the
    // limit, each on its own side.
    const auto node = BoxNode("1.1", "Position(2800,-5,2147483647,-2147483648);\n");
    EXPECT_EQ(ReadRect(node->GetAttribute(0)), (Rect{2800, -5, kMaxLayoutLength, -kMaxLayoutLength}));
}

// The node is not turned into text in between, so this covers the values as stored, not their
// escaping. "a;b" has to remain one value although it contains a semicolon.
TEST(AttributeReaderTest, WrittenAttributesReadBackTheSame)
{
    ScriptSaveObject node("Box", "1.1");
    AddColor(node, "Color", MakeColor(1, 2, 255));
    AddRect(node, "Position", Rect{-1, 2, 3, 4});
    AddBool(node, "Visible", true);
    AddText(node, "Label", "a;b");
    AddInts(node, "Pair", {7, -8});
    // The checks below use fixed indices in the order of the Add calls, so the test stops here if
    // one is missing.
    ASSERT_EQ(node.GetAttributeCount(), 5);
    EXPECT_EQ(node.GetAttribute(0).Values(), (std::vector<std::string>{"1", "2", "255"}));
    EXPECT_EQ(ReadColor(node.GetAttribute(0)), MakeColor(1, 2, 255));
    EXPECT_EQ(ReadRect(node.GetAttribute(1)), (Rect{-1, 2, 3, 4}));
    EXPECT_TRUE(ReadUntrimmedBool(node.GetAttribute(2)));
    EXPECT_EQ(node.GetAttribute(3).Values(), (std::vector<std::string>{"a;b"}));
    EXPECT_EQ(node.GetAttribute(4).Values(), (std::vector<std::string>{"7", "-8"}));
}

// Case does not matter, but anything in front of the word does, and "1" is not accepted as true.
TEST(AttributeReaderTest, UntrimmedBooleansAreTrueOnlyForTheBareWord)
{
    struct {
        const char* value;
        bool expected;
    } cases[] = {{"TRUE", true}, {"true", true}, {"\\_TRUE", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        const auto node = BoxNode("1.1", std::string("Visible(") + c.value + ");\n");
        EXPECT_EQ(ReadUntrimmedBool(node->GetAttribute(0)), c.expected) << c.value;
    }
}

} // namespace
} // namespace orvex
