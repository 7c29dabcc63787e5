/*
 * Checks how the six element kinds are written to and read from script objects, and where they
 * differ from each other. A parameterised test compares keyword, version and attribute order of
 * newly made elements; RoundTrip then sends filled elements through the text form and back, with
 * SetCommon and ExpectCommon covering the shared attributes. Further tests load nodes built from
 * script text to cover old font sizes, letter case and wrong value counts. The last ones show what
 * SetText and SetPosition do for each kind.
 */
#include "ElementTestSupport.h"
#include "list/elements/HFBitmap.h"
#include "list/elements/HFDate.h"
#include "list/elements/HFElement.h"
#include "list/elements/HFLine.h"
#include "list/elements/HFPage.h"
#include "list/elements/HFRect.h"
#include "list/elements/HFText.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

using test::ElementNode;
using Names = std::vector<std::string>;

// The order counts, since the saved names are compared as a list. The bitmap writes its own
// attributes after this block, the other kinds before it.
const Names kCommon = {"BkColor", "FgColor", "Position", "Border", "ObjectName", "AtPrintingInvisible", "Editable"};

// Takes `a` by value and appends to that copy, so kCommon stays unchanged when it is the first
// argument.
Names Concat(Names a, const Names& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One expected form of a saved element. It holds a factory instead of an element because test
// parameters are copied and a unique_ptr cannot be.
struct SaveCase {
    const char* name;
    std::function<std::unique_ptr<HFElement>()> make;
    const char* keyword;
    const char* version;
    // The complete list in the order of writing, so an added, missing or moved attribute fails the
    // test.
    Names attributes;
};

class ElementSaveCases : public testing::TestWithParam<SaveCase> {};

TEST_P(ElementSaveCases, WritesKeywordVersionAndAttributeOrder)
{
    ScriptSaveObject parent("PaperHeader", "1.0");
    // Save adds a child node to the parent instead of writing into it. The element is a temporary
    // that lives until the end of this statement, which is enough because the node is checked
    // afterwards.
    GetParam().make()->Save(parent);
    ASSERT_EQ(parent.GetObjectCount(), 1);
    const ScriptSaveObject& node = parent.GetObject(0);
    EXPECT_EQ(node.GetKeyword(), GetParam().keyword);
    EXPECT_EQ(node.GetVersion(), GetParam().version);
    Names names;
    for (const auto& [name, values] : test::AttributesOf(node)) {
        names.push_back(name);
        // Colours are saved as three components, rectangles as four sides and everything else as a
        // single value.
        EXPECT_EQ(values.size(), name == "BkColor" || name == "FgColor" ? 3u
                                 : name == "Position" || name == "Border" ? 4u
                                                                          : 1u)
            << name;
    }
    EXPECT_EQ(names, GetParam().attributes);
}

// The three text kinds are at version 1.1, which tells the loader that their font size needs no
// conversion; the others stay at 1.0. Date and page put Format before the text attributes. The
// last argument names each test after its case, so the names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ElementSaveCases,
    testing::Values(
        SaveCase{"Text", [] { return std::make_unique<HFText>(); }, "HFText", "1.1",
                 Concat({"Font", "Text", "Fontsize", "Fontstyle"}, kCommon)},
        SaveCase{"Date", [] { return std::make_unique<HFDate>(); }, "HFDate", "1.1",
                 Concat({"Format", "Font", "Text", "Fontsize", "Fontstyle"}, kCommon)},
        SaveCase{"Page", [] { return std::make_unique<HFPage>(); }, "HFPage", "1.1",
                 Concat({"Format", "Font", "Text", "Fontsize", "Fontstyle"}, kCommon)},
        SaveCase{"Rect", [] { return std::make_unique<HFRect>(); }, "HFRect", "1.0", Concat({"Linesize"}, kCommon)},
        SaveCase{"Line", [] { return std::make_unique<HFLine>(); }, "HFLine", "1.0", Concat({"Linesize"}, kCommon)},
        SaveCase{"Bitmap", [] { return std::make_unique<HFBitmap>(); }, "HFBitmap", "1.0",
                 Concat(kCommon, {"BitmapPath", "BitmapRatio"})}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Saves `element` into a band, writes the band as text, reads it back and
// loads a new element of the same kind from it.
std::unique_ptr<HFElement> RoundTrip(const HFElement& element)
{
    ScriptSaveObject band("PaperHeader", "1.0");
    element.Save(band);
    ScriptSaveObject reread;
    // Going through real text also covers escaping, which handing over the object in memory would
    // skip. Zero means that it was read without an error.
    EXPECT_EQ(reread.LoadText(band.SaveText(), test::Quiet()), 0);
    EXPECT_EQ(reread.GetObjectCount(), 1);
    // The class comes from the keyword alone, so this also checks that each kind writes a keyword
    // that the factory knows.
    auto copy = HFElement::CreateFor(reread.GetObject(0));
    EXPECT_NE(copy, nullptr);
    // EXPECT_NE does not stop the function, so null needs this guard. The callers check the
    // returned pointer before using it.
    if (copy) {
        EXPECT_EQ(copy->Load(reread.GetObject(0), test::Quiet()), 0);
    }
    return copy;
}

// The numbers all differ, so exchanged colours or sides would be noticed. The position is already
// in normal order, which lets rectangles and lines alike return it unchanged. ExpectCommon holds
// the same values and must be changed together with this.
void SetCommon(HFElement& e)
{
    e.SetBkColor(MakeColor(10, 20, 30));
    e.SetFgColor(MakeColor(40, 50, 60));
    e.SetPosition(100, 200, 3000, 900);
    e.SetBorder(5, 6, 7, 8);
    e.SetObjectName("USER_NAME_HD");
    e.SetInvisibleWhenPrinting(true);
    e.SetEditable(true);
}

void ExpectCommon(const HFElement& e)
{
    EXPECT_EQ(e.GetBkColor(), MakeColor(10, 20, 30));
    EXPECT_EQ(e.GetFgColor(), MakeColor(40, 50, 60));
    EXPECT_EQ(e.GetPosition(), (Rect{100, 200, 3000, 900}));
    EXPECT_EQ(e.GetBorder(), (Rect{5, 6, 7, 8}));
    EXPECT_EQ(e.GetObjectName(), "USER_NAME_HD");
    EXPECT_TRUE(e.IsInvisibleWhenPrinting());
    EXPECT_TRUE(e.IsEditable());
}

// Fills the text with characters that the script syntax uses itself, and checks that date and page
// return their format through GetText.
TEST(HFElementKindsTest, TextElementsRoundTripTheirFontTextAndFormat)
{
    HFText text;
    SetCommon(text);
    text.SetFont("Liberation Serif", 420, HFText::kStyleBold | HFText::kStyleRight);
    // Parentheses and commas delimit values in a script, so they have to survive as part of one
    // value here. The line feed covers text of several lines.
    text.SetText("Firma (Gesamt), Zeile 1\nZeile 2");
    auto back = RoundTrip(text);
    ASSERT_TRUE(back);
    // `back` is a base class pointer, so the font and text getters below are reached through
    // HFElement.
    ExpectCommon(*back);
    EXPECT_EQ(back->GetFontName(), "Liberation Serif");
    EXPECT_EQ(back->GetFontSize(), 420) << "a 1.1 size is read unchanged";
    EXPECT_EQ(back->GetFontStyle(), HFText::kStyleBold | HFText::kStyleRight);
    EXPECT_EQ(back->GetText(), "Firma (Gesamt), Zeile 1\r\nZeile 2") << "line breaks come back as CR LF";

    HFDate date;
    date.SetFormat("%d, %.2D.%.2M.%Y");
    date.SetFont("Arial", 300, 0);
    auto dateBack = RoundTrip(date);
    ASSERT_TRUE(dateBack);
    EXPECT_EQ(dateBack->GetText(), "%d, %.2D.%.2M.%Y");
    EXPECT_EQ(dateBack->GetFontSize(), 300);

    HFPage page;
    // For a page SetText sets the format, so the placeholders must come back as they are and not
    // as numbers.
    page.SetText("Seite %C von %M");
    auto pageBack = RoundTrip(page);
    ASSERT_TRUE(pageBack);
    EXPECT_EQ(pageBack->GetText(), "Seite %C von %M");
}

TEST(HFElementKindsTest, RectLineAndBitmapRoundTrip)
{
    HFRect rect;
    SetCommon(rect);
    rect.SetLineSize(3);
    auto rectBack = RoundTrip(rect);
    ASSERT_TRUE(rectBack);
    ExpectCommon(*rectBack);
    // The cast to a reference throws if the factory made another kind, which fails the test.
    EXPECT_EQ(dynamic_cast<HFRect&>(*rectBack).GetLineSize(), 3);

    HFLine line;
    // Normalising this to (10, 50, 3000, 900) would mirror the diagonal, so the corners must be
    // saved and loaded in their given order.
    line.SetPosition(3000, 50, 10, 900);
    line.SetLineSize(2);
    auto lineBack = RoundTrip(line);
    ASSERT_TRUE(lineBack);
    EXPECT_EQ(lineBack->GetPosition(), (Rect{3000, 50, 10, 900})) << "a line keeps its direction";
    EXPECT_EQ(dynamic_cast<HFLine&>(*lineBack).GetLineSize(), 2);

    HFBitmap bitmap;
    SetCommon(bitmap);
    // Blanks and slashes in a path must come back unchanged.
    bitmap.SetText("/opt/orvex/logo mit Leerzeichen.jpg");
    bitmap.SetKeepRatio(false);
    auto bitmapBack = RoundTrip(bitmap);
    ASSERT_TRUE(bitmapBack);
    ExpectCommon(*bitmapBack);
    EXPECT_EQ(bitmapBack->GetText(), "/opt/orvex/logo mit Leerzeichen.jpg");
    EXPECT_FALSE(dynamic_cast<HFBitmap&>(*bitmapBack).GetKeepRatio());
}

// Sizes from version 1.0 are multiplied by 6 and divided by 7, with the fraction cut towards zero:
// 500 gives 3000 / 7 = 428.57, so 428, and -7 gives -6. Version 1.1 values pass unchanged, so the
// node's version decides and a second conversion is avoided after saving.
TEST(HFElementKindsTest, FontSizeOfVersionOneZeroIsConvertedBySixSevenths)
{
    struct {
        const char* keyword;
        const char* version;
        const char* size;
        int expected;
    } cases[] = {
        {"HFText", "1.0", "700", 600}, {"HFText", "1.1", "700", 700}, {"HFDate", "1.0", "700", 600},
        {"HFPage", "1.0", "700", 600}, {"HFText", "1.0", "500", 428}, {"HFText", "1.0", "-7", -6},
        // 2147483647 * 6 / 7 = 1840700268.86 and -2147483648 * 6 / 7 = -1840700269.71: the
        // products need 64 bits.
        {"HFText", "1.0", "2147483647", 1840700268}, {"HFPage", "1.0", "-2147483648", -1840700269},
    };
    for (const auto& c : cases) {
        auto node = ElementNode(c.keyword, c.version, std::string("Fontsize(") + c.size + ");\n");
        auto element = HFElement::CreateFor(*node);
        ASSERT_EQ(element->Load(*node, test::Quiet()), 0);
        EXPECT_EQ(element->GetFontSize(), c.expected) << c.keyword << "[" << c.version << "] " << c.size;
    }
}

TEST(HFElementKindsTest, ReadsTheElementAttributesWhateverTheirCase)
{
    // The script writes a blank inside a value as a backslash and an underscore, so this text is
    // read as "Hallo Welt". The backslash is doubled only for the C++ literal.
    auto text = ElementNode("HFText", "1.1", "font(Courier);\nTEXT(Hallo\\_Welt);\nfontstyle(16);\nPosition(1,2,3,4);\n");
    HFText t;
    ASSERT_EQ(t.Load(*text, test::Quiet()), 0);
    EXPECT_EQ(t.GetFontName(), "Courier");
    EXPECT_EQ(t.GetText(), "Hallo Welt");
    EXPECT_EQ(t.GetFontStyle(), 16);
    EXPECT_EQ(t.GetPosition(), (Rect{1, 2, 3, 4}));

    auto bitmap = ElementNode("HFBitmap", "1.0", "bitmappath(logo.jpg);\nbitmapratio(false);\n");
    HFBitmap b;
    ASSERT_EQ(b.Load(*bitmap, test::Quiet()), 0);
    EXPECT_EQ(b.GetBitmapPath(), "logo.jpg");
    EXPECT_FALSE(b.GetKeepRatio());

    auto rect = ElementNode("HFRect", "1.0", "LINESIZE(4);\n");
    HFRect r;
    ASSERT_EQ(r.Load(*rect, test::Quiet()), 0);
    EXPECT_EQ(r.GetLineSize(), 4);
}

// Covers the attributes that a kind reads itself as well as the common ones such as Border,
// Position and BkColor: a wrong count in either group ends the load with the same code and
// message.
TEST(HFElementKindsTest, WrongValueCountEndsLoadingWithThree)
{
    struct {
        const char* keyword;
        const char* bad;
    } cases[] = {
        {"HFText", "Text(a,b);"},       {"HFText", "Font(a,b);"},          {"HFText", "Fontsize(1,2);"},
        {"HFText", "Fontstyle(1,2);"},  {"HFDate", "Format(a,b);"},        {"HFPage", "Format(a,b);"},
        {"HFDate", "Border(1,2,3);"},   {"HFRect", "Linesize(1,2);"},      {"HFLine", "Linesize(1,2);"},
        {"HFLine", "Position(1,2);"},   {"HFBitmap", "BitmapPath(a,b);"},  {"HFBitmap", "BitmapRatio(a,b);"},
        {"HFBitmap", "BkColor(1);"},
    };
    for (const auto& c : cases) {
        test::RecordingNotifier notifier;
        // The bad line stands between two good ones. The name before it must be kept and the flag
        // after it must stay unset, which shows that loading stops right there and does not undo
        // earlier values.
        auto node = ElementNode(c.keyword, "1.1", std::string("ObjectName(VOR);\n") + c.bad + "\nEditable(TRUE);\n");
        auto element = HFElement::CreateFor(*node);
        EXPECT_EQ(element->Load(*node, notifier), 3) << c.keyword << " " << c.bad;
        EXPECT_EQ(element->GetObjectName(), "VOR");
        EXPECT_FALSE(element->IsEditable()) << "nothing after the error is read";
        // Exactly one message: the error must not be reported again on its way from the common
        // attributes to the caller.
        ASSERT_EQ(notifier.traces.size(), 1u);
        EXPECT_EQ(notifier.traces[0], std::make_pair(4, std::string("Unbekannte Menge Parameter")));
    }
}

// SetText is the one entry point for a value sent by name, and each kind decides what it means:
// text, format, image path or nothing.
TEST(HFElementKindsTest, ValueSentByNameReachesWhatEachKindShows)
{
    struct {
        const char* name;
        std::function<std::unique_ptr<HFElement>()> make;
        const char* shown; // GetText afterwards
    } cases[] = {
        {"text replaces its text", [] { return std::make_unique<HFText>(); }, "Wert"},
        {"date replaces its format", [] { return std::make_unique<HFDate>(); }, "Wert"},
        {"page replaces its format", [] { return std::make_unique<HFPage>(); }, "Wert"},
        {"image takes a new path", [] { return std::make_unique<HFBitmap>(); }, "Wert"},
        {"rectangle ignores it", [] { return std::make_unique<HFRect>(); }, ""},
        {"line ignores it", [] { return std::make_unique<HFLine>(); }, ""},
    };
    for (const auto& c : cases) {
        auto element = c.make();
        ScriptSaveObject before("B", "1.0");
        // Saved before the change, so that for kinds that ignore the value the whole stored state
        // can be compared, not just GetText.
        element->Save(before);
        element->SetText("Wert");
        EXPECT_EQ(element->GetText(), c.shown) << c.name;
        // An empty `shown` marks the kinds that ignore the value.
        if (std::string(c.shown).empty()) {
            ScriptSaveObject after("B", "1.0");
            element->Save(after);
            EXPECT_EQ(after.SaveText(), before.SaveText()) << c.name << ": nothing changed";
        }
    }

    // The date element's text (what it last drew) is not its format.
    HFDate date;
    date.SetText("%Y");
    // The qualified name picks HFText's own GetText instead of the date's, which returns the
    // format.
    EXPECT_EQ(date.HFText::GetText(), "");
}

// For a line the corners are its start and end, so 100 to 10 stays as given. A rectangle has no
// direction, and its sides are swapped to 10 and 100.
TEST(HFElementKindsTest, LinesKeepTheirDirectionRectanglesAreNormalised)
{
    HFLine line;
    line.SetPosition(100, 50, 10, 50);
    EXPECT_EQ(line.GetPosition(), (Rect{100, 50, 10, 50}));
    HFRect rect;
    rect.SetPosition(100, 50, 10, 50);
    EXPECT_EQ(rect.GetPosition(), (Rect{10, 50, 100, 50}));
}

} // namespace
} // namespace orvex
