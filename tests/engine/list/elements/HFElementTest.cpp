/*
 * Tests what the element kinds share through HFElement: loading and saving the common attributes,
 * hit testing, painting the background and creating an element from a keyword. Load keeps a
 * position as the file gives it while SetPosition puts the corners in order, so HitTest has to
 * cope with both forms. Most tests use a bare HFElement, loaded from a node built from script text
 * or filled by setters, and then read getters, saved attributes or the calls logged by a
 * TestDevice.
 */
#include "ElementTestSupport.h"
#include "list/elements/FontCache.h"
#include "list/elements/HFBitmap.h"
#include "list/elements/HFDate.h"
#include "list/elements/HFElement.h"
#include "list/elements/HFLine.h"
#include "list/elements/HFPage.h"
#include "list/elements/HFRect.h"
#include "list/elements/HFText.h"
#include "list/settings/Papersettings.h"
#include "support/RecordingNotifier.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace orvex {
namespace {

using test::ElementNode;
using test::TestDevice;

// Attribute names match in either case, and an unknown attribute is passed over without an error,
// whatever its number of values.
TEST(HFElementTest, ReadsTheCommonAttributes)
{
    auto node = ElementNode("HFText", "1.1",
                            "bkcolor(255,255,254);\nFgColor(300,1,-1);\nPosition(100,200,50,20);\n"
                            "Border(1,2,3,4);\nObjectName(FIRMA_HD);\nAtPrintingInvisible(\\_TRUE\\_);\n"
                            "Editable(true);\nSomethingElse(1,2,3,4,5);\n");
    // A bare HFElement accepts a node with the keyword HFText: Load reads the attributes and
    // leaves the choice of class to the factory.
    HFElement e;
    ASSERT_EQ(e.Load(*node, test::Quiet()), 0);
    EXPECT_EQ(e.GetBkColor(), MakeColor(255, 255, 254));
    // Only the low byte of each component is kept: 300 & 255 = 44, -1 & 255 = 255.
    EXPECT_EQ(e.GetFgColor(), MakeColor(44, 1, 255));
    EXPECT_EQ(e.GetPosition(), (Rect{100, 200, 50, 20})) << "stored as written, not normalised";
    EXPECT_EQ(e.GetBorder(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(e.GetObjectName(), "FIRMA_HD");
    EXPECT_TRUE(e.IsInvisibleWhenPrinting()) << "TRUE between blanks";
    EXPECT_TRUE(e.IsEditable());
}

// Letter case and blanks around the word do not matter, but other values that might suggest yes,
// such as "1", count as false.
TEST(HFElementTest, BooleansAreTrueOnlyForTheWordTrue)
{
    struct {
        const char* value;
        bool expected;
    } cases[] = {{"TRUE", true}, {"true", true}, {"\\_True", true}, {"1", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        HFElement e;
        // Starts from the opposite value, so an attribute that Load skipped would fail the test.
        e.SetInvisibleWhenPrinting(!c.expected);
        auto node = ElementNode("HFText", "1.1", std::string("AtPrintingInvisible(") + c.value + ");\n");
        ASSERT_EQ(e.Load(*node, test::Quiet()), 0);
        EXPECT_EQ(e.IsInvisibleWhenPrinting(), c.expected) << c.value;
    }
}

// Both too few and too many values are errors. The attribute is not partly applied and the load
// ends with 3.
TEST(HFElementTest, WrongValueCountOfACommonAttributeGivesThree)
{
    const char* bad[] = {"BkColor(1,2);", "FgColor(1,2,3,4);", "Position(1,2,3);", "Border(1,2,3);",
                         "ObjectName(a,b);", "AtPrintingInvisible(TRUE,TRUE);", "Editable(TRUE,FALSE);"};
    for (const char* line : bad) {
        test::RecordingNotifier notifier;
        HFElement e;
        // The flag is set first to show that earlier values survive. In the last case the bad line
        // is Editable itself, and it must not overwrite the good value.
        auto node = ElementNode("HFText", "1.1", std::string("Editable(TRUE);\n") + line + "\n");
        EXPECT_EQ(e.Load(*node, notifier), 3) << line;
        ASSERT_EQ(notifier.traces.size(), 1u) << line;
        EXPECT_EQ(notifier.traces[0], std::make_pair(4, std::string("Unbekannte Menge Parameter")));
        EXPECT_TRUE(e.IsEditable()) << "what came before stays";
    }
}

// The axes are ordered separately: 100 and 50 become left 50 and right 100, and 200 and 20 become
// top 20 and bottom 200.
TEST(HFElementTest, SetPositionNormalises)
{
    HFElement e;
    e.SetPosition(100, 200, 50, 20);
    EXPECT_EQ(e.GetPosition(), (Rect{50, 20, 100, 200}));
}

// The left and top edges belong to the element, the right and bottom edges do not: 50 and 99 hit,
// 100 misses. A tolerance moves both edges outwards, so with 4 the x range runs from 50 - 4 = 46
// to 103, and 100 + 4 = 104 misses again.
TEST(HFElementTest, HitTestWidensTheNormalisedRectangle)
{
    // Stored unnormalised, as a layout file may hold it: (50, 20)-(100, 200).
    HFElement e;
    // Loaded and not set, because SetPosition would put the corners in order before HitTest sees
    // them.
    auto node = ElementNode("HFRect", "1.0", "Position(100,200,50,20);\n");
    ASSERT_EQ(e.Load(*node, test::Quiet()), 0);
    struct {
        // The point and its tolerance for each axis; the rows vary one axis at a time, so a
        // tolerance applied to the wrong axis is noticed.
        int x, y, tx, ty;
        bool hit;
    } cases[] = {
        {50, 20, 0, 0, true},    {99, 199, 0, 0, true},  {100, 100, 0, 0, false}, {75, 200, 0, 0, false},
        {49, 100, 0, 0, false},  {46, 100, 4, 0, true},  {45, 100, 4, 0, false},  {103, 100, 4, 0, true},
        {104, 100, 4, 0, false}, {75, 16, 0, 4, true},   {75, 15, 0, 4, false},   {75, 203, 0, 4, true},
        {75, 204, 0, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.HitTest(c.x, c.y, c.tx, c.ty), c.hit) << c.x << "," << c.y << " tol " << c.tx << "," << c.ty;
}

TEST(HFElementTest, SavesTheCommonBlockInOrder)
{
    HFElement e;
    e.SetBkColor(MakeColor(1, 2, 3));
    e.SetFgColor(MakeColor(4, 5, 6));
    e.SetPosition(10, 20, 30, 40);
    e.SetBorder(1, 2, 3, 4);
    e.SetObjectName("DATUM_HD");
    e.SetInvisibleWhenPrinting(true);
    ScriptSaveObject node("HFText", "1.1");
    // Writes straight into the given node, whereas Save adds a new child node to it.
    e.SaveAttributes(node);
    using Attrs = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Compares names, values and order at once. Editable was not set, so its default is written
    // out as FALSE instead of being left out.
    EXPECT_EQ(test::AttributesOf(node), (Attrs{
                                            {"BkColor", {"1", "2", "3"}},
                                            {"FgColor", {"4", "5", "6"}},
                                            {"Position", {"10", "20", "30", "40"}},
                                            {"Border", {"1", "2", "3", "4"}},
                                            {"ObjectName", {"DATUM_HD"}},
                                            {"AtPrintingInvisible", {"TRUE"}},
                                            {"Editable", {"FALSE"}},
                                        }));
}

// Uses one element on a screen and a printer, and changes its colour and flag between the draws,
// so the order of these steps matters.
TEST(HFElementTest, BackgroundIsPaintedUnlessWhiteOrHiddenOnPaper)
{
    Papersettings settings;
    settings.SetScale(10.0, 10.0);
    const Rect band{1000, 500, 29000, 2500};

    HFElement e;
    e.SetPosition(100, 200, 2100, 1200);

    ElementCache fonts;
    TestDevice screen;
    e.Draw(screen, settings, fonts, band);
    EXPECT_TRUE(screen.Calls().empty()) << "white is transparent";

    // One step away from white in one component: only exact white counts as transparent.
    e.SetBkColor(MakeColor(255, 255, 254));
    e.Draw(screen, settings, fonts, band);
    auto rects = screen.Rectangles();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{110, 70, 310, 170}));
    // The pen has the colour of the fill, so the background shows no frame of its own.
    EXPECT_EQ(rects[0].pen, (Pen{1, MakeColor(255, 255, 254)}));
    EXPECT_EQ(rects[0].brush, Brush::Solid(MakeColor(255, 255, 254)));
    EXPECT_EQ(screen.CurrentPen(), Pen{}) << "pen restored";
    EXPECT_EQ(screen.CurrentBrush(), Brush{}) << "brush restored";

    TestDevice printer(true);
    e.Draw(printer, settings, fonts, band);
    EXPECT_EQ(printer.Rectangles().size(), 1u);
    e.SetInvisibleWhenPrinting(true);
    // Drops the rectangle from the visible draw, so that the empty log below speaks for the hidden
    // one alone.
    printer.ClearLog();
    e.Draw(printer, settings, fonts, band);
    EXPECT_TRUE(printer.Calls().empty());
    e.Draw(screen, settings, fonts, band);
    // The screen log was not cleared, so this counts the earlier rectangle and the new one.
    EXPECT_EQ(screen.Rectangles().size(), 2u) << "still drawn on screen";
}

// The keyword is compared without regard to letter case and after trimming, so "hfline" and
// "HFBitmap " with a blank at its end both find their class.
TEST(HFElementTest, FactoryCreatesEachKindByKeyword)
{
    struct {
        const char* keyword;
        const std::type_info& type;
    } cases[] = {{"HFText", typeid(HFText)}, {"hfline", typeid(HFLine)},  {"HFRECT", typeid(HFRect)},
                 {"HFPage", typeid(HFPage)}, {"HFBitmap ", typeid(HFBitmap)}, {"HFDate", typeid(HFDate)}};
    for (const auto& c : cases) {
        ScriptSaveObject node(c.keyword, "1.0");
        auto element = HFElement::CreateFor(node);
        ASSERT_NE(element, nullptr) << c.keyword;
        // Dereferencing gives the type of the object actually made, not that of the base class
        // pointer, so a factory returning a plain HFElement would fail.
        EXPECT_EQ(typeid(*element), c.type) << c.keyword;
    }
    // An unknown keyword gives null instead of a default element, so a caller has to check before
    // loading.
    EXPECT_EQ(HFElement::CreateFor(ScriptSaveObject("HFCircle", "1.0")), nullptr);
    EXPECT_EQ(HFElement::CreateFor(ScriptSaveObject(" HFText", "1.0")) != nullptr, true)
        << "the node's keyword is trimmed";
}

} // namespace
} // namespace orvex
