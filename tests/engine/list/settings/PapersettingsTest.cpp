/*
 * Checks how Papersettings turns page size, border, band sizes and distances into header, footer
 * and list rectangles, how it converts between layout units and device pixels, and how it is
 * loaded from and saved to script nodes. The tests build their own settings and share no state, so
 * they may run in any order. Setters or Load put values in, and the getters, GetBandRects and
 * HitBand show what came of them. Most expected numbers follow from the default page and band
 * sizes, so a changed default shifts many of them at once.
 */
#include "list/settings/Papersettings.h"

#include "script/ScriptSaveObject.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingNotifier.h"
#include "support/ScriptTextSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

// A "Papersettings" node made from script text, as a layout file holds it.
std::unique_ptr<ScriptSaveObject> Node(const std::string& attributes)
{
    return test::ParseNode("Papersettings[1.0]\n{\n" + attributes + "}\n");
}

Papersettings Cleared() { return Papersettings{}; }

// All these settings are moved off their defaults or given distinctive values first, so a field
// that Reset forgot, or one it cleared by mistake, shows up. Reset is therefore not the same as a
// new object: the page count goes back to 0 while the page index stays.
TEST(PapersettingsTest, ResetRestoresGeometryButKeepsListFlagsColourModeAndPage)
{
    Papersettings s;
    s.SetListFlags(15);
    s.SetMarkedColor(MakeColor(1, 2, 3));
    s.SetDrawAsPage(false);
    s.SetPageIndex(7);
    s.SetScale(3.0, 4.0);
    s.SetPageSize(100, 200);
    s.SetPageBorder(1, 2, 3, 4);
    s.SetHeaderSize(5);
    s.SetFooterSize(6);
    s.SetHeaderDistance(7);
    s.SetFooterDistance(8);
    s.SetPageCount(9);
    s.SetListEnable(false);
    s.SetHeaderEnable(false);
    s.SetFooterEnable(false);

    s.Reset();

    EXPECT_EQ(s.GetScaleX(), 1.0);
    EXPECT_EQ(s.GetScaleY(), 1.0);
    EXPECT_EQ(s.GetPageWidth(), 29000);
    EXPECT_EQ(s.GetPageHeight(), 20700);
    EXPECT_EQ(s.GetPageBorder(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(s.GetHeaderSize(), 2000);
    EXPECT_EQ(s.GetFooterSize(), 2000);
    EXPECT_EQ(s.GetHeaderDistance(), 100);
    EXPECT_EQ(s.GetFooterDistance(), 100);
    EXPECT_EQ(s.GetPageCount(), 0);
    EXPECT_TRUE(s.GetListEnable() && s.GetHeaderEnable() && s.GetFooterEnable());

    EXPECT_EQ(s.GetListFlags(), 15);
    EXPECT_EQ(s.GetMarkedColor(), MakeColor(1, 2, 3));
    EXPECT_FALSE(s.GetDrawAsPage());
    EXPECT_EQ(s.GetPageIndex(), 7);
}

// Besides the page count, these are settings that Reset leaves alone, so their defaults can be
// seen on a new object but not after a Reset.
TEST(PapersettingsTest, DefaultsAreTheDocumentedOnes)
{
    Papersettings s;
    EXPECT_EQ(s.GetListFlags(), 1);
    EXPECT_EQ(s.GetMarkedColor(), MakeColor(150, 150, 255));
    EXPECT_TRUE(s.GetDrawAsPage());
    EXPECT_EQ(s.GetPageCount(), 0);
}

TEST(PapersettingsTest, CopyFromTakesEverything)
{
    Papersettings source = Cleared();
    source.SetPageSize(100, 200);
    source.SetScale(2.0, 3.0);
    source.SetListFlags(6);
    source.SetMarkedColor(MakeColor(9, 9, 9));
    source.SetPageCount(4);
    source.SetPageIndex(2);
    source.SetDrawAsPage(false);

    // The target starts with defaults such as 29000 x 20700 and flags 1, so values like 100 x 200
    // and 6 can have come from the source alone.
    Papersettings same = Cleared();
    same.CopyFrom(source);
    EXPECT_EQ(same.GetPageWidth(), 100);
    EXPECT_EQ(same.GetPageHeight(), 200);
    EXPECT_EQ(same.GetScaleX(), 2.0);
    EXPECT_EQ(same.GetScaleY(), 3.0);
    EXPECT_EQ(same.GetListFlags(), 6);
    EXPECT_EQ(same.GetMarkedColor(), MakeColor(9, 9, 9));
    EXPECT_EQ(same.GetPageCount(), 4);
    EXPECT_EQ(same.GetPageIndex(), 2);
    EXPECT_FALSE(same.GetDrawAsPage());
}

TEST(PapersettingsTest, ConversionsTruncateTowardZero)
{
    // ToDevice divides by the scale, which is layout units per pixel: 29000 / 22.65625 is 1280 and
    // 20700 / 20.21484375 is 1024. Both scales are exact in binary, so no rounding error blurs the
    // result.
    Papersettings s;
    s.SetScale(22.65625, 20.21484375);
    EXPECT_EQ(s.ToDevice(29000, 20700), (Point{1280, 1024}));

    // Negative values tell truncation from flooring: -7 / 2 is -3.5 and gives -3, where flooring
    // would give -4. ToLayout multiplies instead, so 3 and -3 become 6 and -12.
    s.SetScale(2.0, 4.0);
    EXPECT_EQ(s.ToDevice(-7, -7), (Point{-3, -1}));
    EXPECT_EQ(s.ToDevice(7, 7), (Point{3, 1}));
    EXPECT_EQ(s.ToLayout(3, -3), (Point{6, -12}));

    s.SetScale(0.3, 0.7);
    EXPECT_EQ(s.ToLayout(5, 5), (Point{1, 3})) << "1.5 and 3.5 truncate";
}

TEST(PapersettingsTest, RectanglesUseTheReciprocalOfTheScale)
{
    // 127 / 2.54 is exactly 50, but 127 * (1 / 2.54) is a hair below it; a
    // rectangle edge therefore lands one pixel before the same point. 33 at
    // scale 1.1 goes the other way.
    Papersettings s;
    s.SetScale(2.54, 1.1);
    // 33 / 1.1 falls just below 30 in floating point and truncates to 29, while multiplying by the
    // reciprocal reaches 30. Using one formula for both functions would move one of these results
    // by a pixel.
    EXPECT_EQ(s.ToDevice(127, 33), (Point{50, 29}));
    // The right edge shows the same loss: 254 / 2.54 would be 100, but the product with the
    // reciprocal truncates to 99.
    EXPECT_EQ(s.RectToDevice(127, 33, 254, 0), (Rect{49, 30, 99, 0}));
}

TEST(PapersettingsTest, AZeroScaleDoesNotMakeConversionsUndefined)
{
    Papersettings s;
    s.SetScale(0.0, 0.0);
    // 0 / 0 is not a number and becomes 0; 10 / 0 is infinite and becomes the largest int. Casting
    // either straight to int would be undefined behaviour in C++, so the conversion has to catch
    // them first.
    EXPECT_EQ(s.ToDevice(0, 10), (Point{0, std::numeric_limits<int>::max()}));
    EXPECT_EQ(s.ToDevice(-10, 10).x, std::numeric_limits<int>::min());
}

// One row of the band table. setUp changes a default Papersettings and is a plain function
// pointer, so the lambdas given for it cannot capture anything. name becomes the suffix of the
// test name and must be unique and made of letters, digits or underscores. An empty rectangle
// stands for a band that is switched off or has no room.
struct BandCase {
    const char* name;
    void (*setUp)(Papersettings&);
    int columnsWidth;
    Rect header;
    Rect footer;
    Rect list;
};

// Holds no state of its own; the parameter carries the whole case, and the settings are built anew
// inside the test body.
class BandRectCases : public testing::TestWithParam<BandCase> {};

TEST_P(BandRectCases, ComputesTheThreeAreas)
{
    Papersettings s;
    GetParam().setUp(s);
    const BandRects bands = s.GetBandRects(GetParam().columnsWidth);
    EXPECT_EQ(bands.header, GetParam().header);
    EXPECT_EQ(bands.footer, GetParam().footer);
    EXPECT_EQ(bands.list, GetParam().list);
}

// With the defaults the header covers 0 to 2000 and the footer 20700 - 2000 = 18700 to 20700; the
// list lies a distance of 100 from both, 2100 to 18600. A border moves the outer edges inwards,
// for example the right one to 29000 - 300 = 28700. A disabled header or footer takes its distance
// with it: the list then starts at 0 or ends at 20700, not 100 short of it.
INSTANTIATE_TEST_SUITE_P(
    Pages, BandRectCases,
    testing::Values(
        BandCase{"Defaults", [](Papersettings&) {}, 0,
                 {0, 0, 29000, 2000}, {0, 18700, 29000, 20700}, {0, 2100, 29000, 18600}},
        BandCase{"Border",
                 [](Papersettings& s) { s.SetPageBorder(100, 200, 300, 400); }, 0,
                 {100, 200, 28700, 2200}, {100, 18300, 28700, 20300}, {100, 2300, 28700, 18200}},
        BandCase{"NoHeader", [](Papersettings& s) { s.SetHeaderEnable(false); }, 0,
                 {}, {0, 18700, 29000, 20700}, {0, 0, 29000, 18600}},
        BandCase{"NoFooter", [](Papersettings& s) { s.SetFooterEnable(false); }, 0,
                 {0, 0, 29000, 2000}, {}, {0, 2100, 29000, 20700}},
        BandCase{"NoList", [](Papersettings& s) { s.SetListEnable(false); }, 0,
                 {0, 0, 29000, 2000}, {0, 18700, 29000, 20700}, {}},
        // The footer would start at 1000, above the header's bottom: it is
        // pushed down and keeps 1000 of height.
        BandCase{"FooterPushedBelowHeader", [](Papersettings& s) { s.SetPageSize(29000, 3000); }, 0,
                 {0, 0, 29000, 2000}, {0, 2000, 29000, 3000}, {}},
        // Pushed below its own bottom the footer vanishes; the list then
        // ends FooterDistance above the page bottom minus the border (a
        // negative header distance leaves it some room to show this).
        BandCase{"FooterSqueezedOut",
                 [](Papersettings& s) {
                     // The usable bottom is 3500 - 2000 = 1500, but the header pushes the footer's
                     // top down to 2000, so nothing of it remains. The list runs from 2000 - 1000
                     // = 1000 to 1500 - 100 = 1400.
                     s.SetPageSize(29000, 3500);
                     s.SetPageBorder(0, 0, 0, 2000);
                     s.SetHeaderDistance(-1000);
                 },
                 0, {0, 0, 29000, 2000}, {}, {0, 1000, 29000, 1400}},
        BandCase{"ListWithoutRoom",
                 [](Papersettings& s) {
                     // The footer starts at 4100 - 2000 = 2100, so the list would begin at 3000
                     // and end at 2000; it comes back empty instead of upside down.
                     s.SetPageSize(29000, 4100);
                     s.SetHeaderDistance(1000);
                 },
                 0, {0, 0, 29000, 2000}, {0, 2100, 29000, 4100}, {}},
        BandCase{"EndlessListIsAsWideAsItsColumns", [](Papersettings& s) { s.SetDrawAsPage(false); }, 7000,
                 {0, 0, 29000, 2000}, {0, 18700, 29000, 20700}, {0, 2100, 7000, 18600}},
        BandCase{"ColumnsWidthIgnoredInPageMode", [](Papersettings&) {}, 7000,
                 {0, 0, 29000, 2000}, {0, 18700, 29000, 20700}, {0, 2100, 29000, 18600}}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(PapersettingsTest, HitBandFindsHeaderThenFooterThenListRows)
{
    Papersettings s;
    s.SetPageBorder(100, 0, 100, 0);
    // The points sit on the edges, which are half open: 28899 and 1999 still hit the header, 28900
    // and 2000 do not. The gaps of 100 between the bands belong to no band, and neither does the
    // page bottom at 20700.
    struct {
        int x, y, band;
    } cases[] = {
        {100, 0, kHeaderBand},    {28899, 1999, kHeaderBand}, {28900, 100, kNoBand},
        {99, 100, kNoBand},       {500, 2000, kNoBand},       {500, 2100, kListBand},
        {50, 2100, kListBand},    // x is not tested for the list
        {50000, 18599, kListBand}, {500, 18600, kNoBand},     {500, 18700, kFooterBand},
        {500, 20700, kNoBand},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.HitBand(c.x, c.y), c.band) << c.x << "," << c.y;

    // Without a header the list begins at the top of the page, so a point that lay in the header
    // now hits the list. Switching the list off as well leaves no band there, while the footer
    // still answers.
    s.SetHeaderEnable(false);
    EXPECT_EQ(s.HitBand(500, 500), kListBand);
    s.SetListEnable(false);
    EXPECT_EQ(s.HitBand(500, 500), kNoBand);
    EXPECT_EQ(s.HitBand(500, 19000), kFooterBand);
}

TEST(PapersettingsTest, GetBandRectByKind)
{
    Papersettings s;
    const BandRects bands = s.GetBandRects();
    EXPECT_EQ(s.GetBandRect(kHeaderBand), bands.header);
    EXPECT_EQ(s.GetBandRect(kFooterBand), bands.footer);
    EXPECT_EQ(s.GetBandRect(kListBand), bands.list);
    // Kinds other than the three bands give an empty rectangle.
    EXPECT_EQ(s.GetBandRect(0), Rect{});
    EXPECT_EQ(s.GetBandRect(4), Rect{});
}

TEST(PapersettingsTest, LoadReadsEveryAttribute)
{
    test::RecordingNotifier notifier;
    auto node = Node("FooterEnable(FALSE);\nHeaderEnable(false);\nListEnable(TRUE);\ndrawaspage(true);\n"
                     "FooterDistance(11);\nHeaderDistance(12);\nFooterSize(13);\nHeaderSize(14);\n"
                     "PageSize(21000,29700);\nPageBorder(1,2,3,4);\nListFlags(15);\nUnknown(1,2,3);\n");
    Papersettings s = Cleared();
    // The default is true, so it is turned off first; otherwise reading the lower-case "true"
    // could not be told from not reading it.
    s.SetDrawAsPage(false);

    EXPECT_EQ(s.Load(*node, notifier), 0);
    EXPECT_FALSE(s.GetFooterEnable());
    EXPECT_FALSE(s.GetHeaderEnable());
    EXPECT_TRUE(s.GetListEnable());
    EXPECT_TRUE(s.GetDrawAsPage()) << "names and TRUE compare without case";
    EXPECT_EQ(s.GetFooterDistance(), 11);
    EXPECT_EQ(s.GetHeaderDistance(), 12);
    EXPECT_EQ(s.GetFooterSize(), 13);
    EXPECT_EQ(s.GetHeaderSize(), 14);
    EXPECT_EQ(s.GetPageWidth(), 21000);
    EXPECT_EQ(s.GetPageHeight(), 29700);
    EXPECT_EQ(s.GetPageBorder(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(s.GetListFlags(), 15);
    // An attribute with an unknown name is skipped without a trace and does not change the return
    // value of 0.
    EXPECT_TRUE(notifier.traces.empty());
}

TEST(PapersettingsTest, NumbersReadTheirLeadingDigits)
{
    // A value without leading digits counts as 0 and does not leave the default of 2000 in place.
    // Negative distances are accepted, and a flag text such as "yes" turns the flag off.
    auto node = Node("HeaderSize(2000mm);\nFooterSize(abc);\nFooterDistance(-40);\nDrawAsPage(yes);\n");
    Papersettings s;
    EXPECT_EQ(s.Load(*node, test::Quiet()), 0);
    EXPECT_EQ(s.GetHeaderSize(), 2000);
    EXPECT_EQ(s.GetFooterSize(), 0);
    EXPECT_EQ(s.GetFooterDistance(), -40);
    EXPECT_FALSE(s.GetDrawAsPage());
}

// Loading is not undone on an error: what was read before the bad attribute stays, and the rest
// keeps its earlier values. A caller that gets 3 holds partly loaded settings.
TEST(PapersettingsTest, WrongValueCountStopsLoadingWithThree)
{
    test::RecordingNotifier notifier;
    auto node = Node("HeaderSize(1234);\nPageBorder(1,2,3);\nFooterSize(999);\n");
    Papersettings s;
    EXPECT_EQ(s.Load(*node, notifier), 3);
    EXPECT_EQ(s.GetHeaderSize(), 1234) << "read before the error";
    EXPECT_EQ(s.GetPageBorder(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(s.GetFooterSize(), 2000) << "not read after the error";
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_EQ(notifier.traces[0].first, 4) << "the attribute's line";
    EXPECT_EQ(notifier.traces[0].second, "Unbekannte Menge Parameter");

    // Too many values are refused just like too few. The notifier goes on collecting here, so the
    // check for exactly one trace has to come before this loop.
    for (const char* bad : {"PageSize(1);\n", "DrawAsPage(TRUE,FALSE);\n", "ListFlags(1,2);\n"}) {
        Papersettings t;
        EXPECT_EQ(t.Load(*Node(bad), notifier), 3) << bad;
    }
}

// Lengths at the ends of the int range are clamped to ±kMaxLayoutLength
// (M) when read, so that the band arithmetic stays in range; the default
// page is 29000 × 20700 with bands of 2000 and distances of 100.
TEST(PapersettingsTest, ExtremeLengthsAreClampedSoThatTheBandsStayInRange)
{
    constexpr int M = kMaxLayoutLength;
    struct {
        const char* name;
        const char* attributes;
        BandRects bands;
    } cases[] = {
        {"Borders",
         "PageBorder(2147483647,-2147483648,99999999999,-2147483648);\n",
         {{M, -M, 29000 - M, -M + 2000}, {M, 20700 + M - 2000, 29000 - M, 20700 + M},
          {M, -M + 2100, 29000 - M, 20700 + M - 2100}}},
        // The extents cancel out: M - M above the list and below it.
        {"BandSizesAndDistances",
         "HeaderSize(2147483647);\nFooterSize(-2147483648);\nHeaderDistance(-2147483648);\n"
         "FooterDistance(2147483647);\n",
         {{0, 0, 29000, M}, {0, 20700 + M, 29000, 20700}, {0, 0, 29000, 20700}}},
        // The footer would begin above the header's bottom and vanishes; the
        // list has no room left.
        {"PageSize", "PageSize(2147483647,-2147483648);\n", {{0, 0, M, 2000}, {}, {}}},
    };
    // Clamping is not an error, so Load still returns 0, even for 99999999999, which does not fit
    // an int. Rectangles may come out inverted: a footer size of -M puts the footer's top at 20700
    // + M, below its bottom at 20700, and it is returned that way because the header did not push
    // it down.
    for (const auto& c : cases) {
        Papersettings s;
        ASSERT_EQ(s.Load(*Node(c.attributes), test::Quiet()), 0) << c.name;
        const BandRects bands = s.GetBandRects();
        EXPECT_EQ(bands.header, c.bands.header) << c.name;
        EXPECT_EQ(bands.footer, c.bands.footer) << c.name;
        EXPECT_EQ(bands.list, c.bands.list) << c.name;
    }
}

TEST(PapersettingsTest, SaveWritesTheAttributesInOrderAndRoundTrips)
{
    Papersettings s;
    s.SetFooterEnable(false);
    s.SetDrawAsPage(false);
    s.SetPageSize(21000, 29700);
    s.SetPageBorder(500, 600, 700, 800);
    s.SetHeaderSize(3000);
    s.SetFooterDistance(50);
    s.SetListFlags(13);
    // Set off its default so that the end of the test can show that it is not saved: the settings
    // read back have 1.0, not 5.0.
    s.SetScale(5.0, 5.0);

    ScriptSaveObject parent("ScriptList", "1.0");
    // Save adds a child node of its own to the parent and does not write its attributes into the
    // parent directly.
    s.Save(parent);
    ASSERT_EQ(parent.GetObjectCount(), 1);
    const ScriptSaveObject& node = parent.GetObject(0);
    EXPECT_EQ(node.GetKeyword(), "Papersettings");
    EXPECT_EQ(node.GetVersion(), "1.0");

    // Fixes order and spelling of the stored form: flags in capitals, numbers as decimal text.
    // Scale, marked colour, page count and page index have no entry.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"FooterEnable", {"FALSE"}},  {"HeaderEnable", {"TRUE"}},   {"ListEnable", {"TRUE"}},
        {"DrawAsPage", {"FALSE"}},    {"FooterDistance", {"50"}},   {"HeaderDistance", {"100"}},
        {"FooterSize", {"2000"}},     {"HeaderSize", {"3000"}},     {"PageSize", {"21000", "29700"}},
        {"PageBorder", {"500", "600", "700", "800"}},               {"ListFlags", {"13"}},
    };
    // Has to stop the test on a mismatch, since the loop runs over the node's attributes and would
    // read past the end of expected if the node had more.
    ASSERT_EQ(node.GetAttributeCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        EXPECT_EQ(node.GetAttribute(i).GetName(), expected[i].first);
        EXPECT_EQ(node.GetAttribute(i).Values(), expected[i].second) << expected[i].first;
    }

    // Through the text form and back: the same settings, the scale not
    // stored.
    ScriptSaveObject reread;
    ASSERT_EQ(reread.LoadText(parent.SaveText(), test::Quiet()), 0);
    Papersettings back;
    ASSERT_EQ(back.Load(reread.GetObject(0), test::Quiet()), 0);
    EXPECT_FALSE(back.GetFooterEnable());
    EXPECT_FALSE(back.GetDrawAsPage());
    EXPECT_EQ(back.GetPageWidth(), 21000);
    EXPECT_EQ(back.GetPageBorder(), (Rect{500, 600, 700, 800}));
    EXPECT_EQ(back.GetHeaderSize(), 3000);
    EXPECT_EQ(back.GetFooterDistance(), 50);
    EXPECT_EQ(back.GetListFlags(), 13);
    EXPECT_EQ(back.GetScaleX(), 1.0);
}

} // namespace
} // namespace orvex
