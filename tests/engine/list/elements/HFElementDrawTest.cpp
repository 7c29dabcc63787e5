/*
 * Draws text, date, page, rectangle, line and bitmap elements on a recording TestDevice and
 * compares the logged calls with the expected pixel rectangles, pens, brushes, fonts and strings.
 * A test positions an element, sets its attributes and passes it the fixture's settings, cache and
 * a band; scale and band origin turn layout units into device pixels. OnlyCall copies the single
 * matching call into `kept`, and later assertions in the same test go on reading it there. Whether
 * the device is a printer decides the pen width and whether elements hidden on paper appear at
 * all.
 */
#include "ElementTestSupport.h"
#include "list/elements/FontCache.h"
#include "list/elements/HFBitmap.h"
#include "list/elements/HFDate.h"
#include "list/elements/HFLine.h"
#include "list/elements/HFPage.h"
#include "list/elements/HFRect.h"
#include "list/elements/HFText.h"
#include "list/settings/Papersettings.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::TestDevice;
using Op = TestDevice::Op;

// Ten layout units per pixel and a band whose origin is (1000, 500): the
// element rectangle (100, 200)-(2100, 1200) lies at (1100, 700)-(3100, 1700)
// on the page, which is (110, 70)-(310, 170) on the device.
class ElementDrawTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the scale of 1 that the image fitting test
    // sets does not reach the others.
    void SetUp() override { settings.SetScale(10.0, 10.0); }

    // The expected rectangles of the tests that call this depend on these numbers. The 2000 × 1000
    // size also gives the 2 to 1 ratio that lets the 400 × 200 image fill its element exactly.
    template <typename T>
    void Place(T& element)
    {
        element.SetPosition(100, 200, 2100, 1200);
    }

    // Expects exactly one logged call of kind `op` and returns it. The reference points at `kept`,
    // so it stays valid after the local list is gone, but the next OnlyCall overwrites what it
    // refers to.
    const TestDevice::Call& OnlyCall(const TestDevice& dc, Op op)
    {
        // Static because the returned reference must outlive this function.
        static TestDevice::Call none;
        auto calls = dc.CallsOf(op);
        // The fatal ASSERT macros only work in functions returning void, so the count is checked
        // with EXPECT and the empty list needs its own exit below.
        EXPECT_EQ(calls.size(), 1u);
        if (calls.empty())
            return none;
        // `calls` is a local copy of the log entries and ends with this function, so the call is
        // copied into the fixture first.
        kept = calls.front();
        return kept;
    }

    Papersettings settings;
    // Shared by all draws of a test. It also serves images, which is why the fitting test replaces
    // it for each new device.
    ElementCache fonts;
    // The elements drawn into this band end within it, at most at (3100, 1700) on the page, so no
    // expectation depends on what happens at the band's right or bottom edge.
    const Rect band{1000, 500, 29000, 2500};
    TestDevice screen;
    // The constructor flag makes the device count as a printer; the default is a screen.
    TestDevice printer{true};
    TestDevice::Call kept;
};

TEST_F(ElementDrawTest, TextIsDrawnInsideItsBorderWithItsFontAndColour)
{
    HFText text;
    Place(text);
    // Left, top, right and bottom differ from each other, so a swapped side would show in the text
    // rectangle below.
    text.SetBorder(100, 50, 200, 150);
    text.SetFgColor(MakeColor(200, 0, 0));
    text.SetBkColor(MakeColor(0, 0, 200));
    text.SetFont("Arial", 500, HFText::kStyleBold | HFText::kStyleItalic | HFText::kStyleUnderline |
                                   HFText::kStyleStrikeOut);
    text.SetText("Firma");
    text.Draw(screen, settings, fonts, band);

    // Background first, over the whole element rectangle.
    ASSERT_FALSE(screen.Calls().empty());
    auto rects = screen.Rectangles();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{110, 70, 310, 170}));
    EXPECT_EQ(rects[0].brush, Brush::Solid(MakeColor(0, 0, 200)));

    const auto& call = OnlyCall(screen, Op::DrawFormattedText);
    EXPECT_EQ(call.text, "Firma");
    // (1100 + 100, 700 + 50)-(3100 - 200, 1700 - 150) at scale 10.
    EXPECT_EQ(call.rect, (Rect{120, 75, 290, 155}));
    // None of the styles set above concerns alignment, which leaves the text at the left.
    EXPECT_EQ(call.flags, kTextWordBreak | kTextNoPrefix | kTextLeft);
    EXPECT_EQ(call.textColor, MakeColor(200, 0, 0));
    // An opaque mode would paint its own box behind the letters, over the background already
    // drawn.
    EXPECT_EQ(call.backgroundMode, BackgroundMode::Transparent);
    ASSERT_TRUE(call.font.has_value());
    // The font size is in layout units like the position: 500 / 10 = 50 on the device.
    EXPECT_EQ(*call.font, (FontSpec{"Arial", 50, kFontWeightBold, true, true, true}));

    // Everything put back.
    EXPECT_EQ(screen.TextColor(), kColorBlack);
    // The device had no font selected before the draw, so null is the state to return to.
    EXPECT_EQ(screen.SelectedFont(), nullptr);
    EXPECT_EQ(screen.CurrentPen(), Pen{});
    EXPECT_EQ(screen.CurrentBrush(), Brush{});
}

// Without an alignment bit the text goes left, and when both bits are set, centred wins over
// right.
TEST_F(ElementDrawTest, TextAlignmentFollowsTheStyleWord)
{
    struct {
        int style;
        unsigned align;
    } cases[] = {{0, kTextLeft},
                 {HFText::kStyleCentered, kTextCenter},
                 {HFText::kStyleRight, kTextRight},
                 {HFText::kStyleCentered | HFText::kStyleRight, kTextCenter}};
    for (const auto& c : cases) {
        HFText text;
        Place(text);
        text.SetFont("Arial", 500, c.style);
        text.SetText("x");
        // A new device for each case starts with an empty log, which OnlyCall needs to find
        // exactly one call.
        TestDevice dc;
        text.Draw(dc, settings, fonts, band);
        EXPECT_EQ(OnlyCall(dc, Op::DrawFormattedText).flags, kTextWordBreak | kTextNoPrefix | c.align) << c.style;
        // `kept` was filled by the OnlyCall in the line before; the font is optional and must be
        // present before it is read.
        ASSERT_TRUE(kept.font);
        // The alignment bits share the style word with bold, so they must not change the weight.
        EXPECT_EQ(kept.font->weight, kFontWeightNormal);
    }
}

// A failed font must cost only the text: the background still appears, and no text call is made
// without a font.
TEST_F(ElementDrawTest, TextWithoutAFontDrawsItsBackgroundOnly)
{
    HFText text;
    Place(text);
    text.SetBkColor(MakeColor(1, 2, 3));
    text.SetFgColor(MakeColor(9, 9, 9));
    text.SetText("x");
    screen.SetFontCreationFails(true);
    text.Draw(screen, settings, fonts, band);
    EXPECT_EQ(screen.Rectangles().size(), 1u);
    EXPECT_EQ(screen.Count(Op::DrawFormattedText), 0);
    // The element's own colour is (9, 9, 9), so black shows that giving up on the text leaves no
    // colour behind on the device.
    EXPECT_EQ(screen.TextColor(), kColorBlack);
}

// Each kind is drawn hidden and then visible. The second draw proves that the element does reach
// the device, so the empty log before it can only come from the flag.
TEST_F(ElementDrawTest, ElementsHiddenOnPaperDrawNothingOnAPrinter)
{
    HFText text;
    HFDate date;
    HFPage page;
    HFRect rect;
    HFLine line;
    HFBitmap bitmap;
    HFElement* all[] = {&text, &date, &page, &rect, &line, &bitmap};
    printer.AddImage("logo.png", 10, 10);
    bitmap.SetText("logo.png");
    for (HFElement* e : all) {
        e->SetPosition(100, 200, 2100, 1200);
        e->SetBkColor(MakeColor(1, 2, 3));
        e->SetText("x");
        e->SetInvisibleWhenPrinting(true);
        e->Draw(printer, settings, fonts, band);
        // The whole log is checked, not just the drawing calls, so decoding an image for a hidden
        // element would fail here too.
        EXPECT_TRUE(printer.Calls().empty()) << typeid(*e).name();
        e->SetInvisibleWhenPrinting(false);
        e->Draw(printer, settings, fonts, band);
        EXPECT_FALSE(printer.Calls().empty()) << typeid(*e).name();
        // The next element in the loop expects an empty log on its first draw.
        printer.ClearLog();
    }
}

// The page index counts from zero and is shown plus one, so index 2 of 5 pages gives "3/5". Each
// %C in the format is replaced, the placeholders are case-sensitive, and a format without any is
// shown as it is.
TEST_F(ElementDrawTest, PageNumbersShowCurrentPageAndCount)
{
    struct {
        const char* format;
        int pageIndex;
        int pageCount;
        const char* shown;
    } cases[] = {
        {"%C/%M", 2, 5, "3/5"},
        {"Seite %C von %M (%C)", 0, 12, "Seite 1 von 12 (1)"},
        {"Anlage", 4, 5, "Anlage"},
        {"%c %m", 0, 1, "%c %m"},
    };
    for (const auto& c : cases) {
        HFPage page;
        Place(page);
        page.SetText(c.format);
        settings.SetPageIndex(c.pageIndex);
        settings.SetPageCount(c.pageCount);
        TestDevice dc;
        page.Draw(dc, settings, fonts, band);
        EXPECT_EQ(OnlyCall(dc, Op::DrawFormattedText).text, c.shown) << c.format;
        // No border was set, so the text rectangle equals the element rectangle.
        EXPECT_EQ(kept.rect, (Rect{110, 70, 310, 170}));
        // The numbers go into the drawn string only. If they replaced the format, the next page
        // would repeat them.
        EXPECT_EQ(page.GetText(), c.format) << "the format stays";
    }
}

TEST_F(ElementDrawTest, DateIsExpandedAtEveryDrawing)
{
    // The braces zero the fields that are not set below. In std::tm the years count from 1900, the
    // months from zero and the weekdays from Sunday, so 8 is September and 3 is Wednesday.
    std::tm when{};
    when.tm_year = 2007 - 1900;
    when.tm_mon = 8;
    when.tm_mday = 5;
    when.tm_wday = 3;
    when.tm_hour = 8;
    when.tm_min = 3;

    HFDate date;
    Place(date);
    date.SetBkColor(MakeColor(0, 255, 0));
    // %M is the month and %MI the minute, so the longer name has to be recognised first: "%.2M"
    // gives 09 and "%.2MI" gives 03. The ".2" pads to two digits.
    date.SetText("%d, %.2D.%.2M.%Y %.2H:%.2MI");
    // Captured by reference, so the change to `when` further down reaches the same element without
    // setting the clock again.
    date.SetClock([&] { return when; });
    date.Draw(screen, settings, fonts, band);
    EXPECT_EQ(OnlyCall(screen, Op::DrawFormattedText).text, "Mittwoch, 05.09.2007 08:03");
    EXPECT_EQ(screen.Rectangles().size(), 1u) << "with its background";

    when.tm_min = 4;
    screen.ClearLog();
    date.Draw(screen, settings, fonts, band);
    EXPECT_EQ(OnlyCall(screen, Op::DrawFormattedText).text, "Mittwoch, 05.09.2007 08:04");
}

// On a printer the sizes 0 and 1 end at the minimum of 3, while 2 gives 2 × 6 = 12 and 3 gives 18.
// On screen the size is the pen width, with 0 raised to 1.
TEST_F(ElementDrawTest, RectangleOutlineAndThePrinterPenRule)
{
    // On paper a line keeps its weight (× 6 printer pixels) and no line is
    // thinner than 3 printer pixels (0.36 pt at 600 dpi): no hairline.
    struct {
        bool printing;
        int lineSize;
        int penWidth;
    } cases[] = {{false, 1, 1}, {true, 1, 3}, {false, 2, 2}, {true, 2, 12},
                 {true, 3, 18}, {true, 0, 3}, {false, 0, 1}};
    for (const auto& c : cases) {
        HFRect rect;
        Place(rect);
        rect.SetLineSize(c.lineSize);
        rect.SetFgColor(MakeColor(7, 8, 9));
        TestDevice dc(c.printing);
        rect.Draw(dc, settings, fonts, band);
        EXPECT_TRUE(dc.Rectangles().empty()) << "white background: no fill";
        auto lines = dc.Lines();
        // Fatal on a mismatch, because the loop below indexes four entries.
        ASSERT_EQ(lines.size(), 4u);
        const Point tl{110, 70}, tr{310, 70}, br{310, 170}, bl{110, 170};
        // The outline runs clockwise from the top left and closes there, so four lines need five
        // points.
        const Point path[] = {tl, tr, br, bl, tl};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].from, path[i]) << i;
            EXPECT_EQ(lines[i].to, path[i + 1]) << i;
            EXPECT_EQ(lines[i].pen, (Pen{c.penWidth, MakeColor(7, 8, 9)}))
                << (c.printing ? "printer" : "screen") << " line size " << c.lineSize;
        }
        EXPECT_EQ(dc.CurrentPen(), Pen{}) << "pen restored";
    }
}

// The fill covers the whole rectangle, so painting it after the outline would hide the lines.
TEST_F(ElementDrawTest, RectangleBackgroundComesBeforeTheOutline)
{
    HFRect rect;
    Place(rect);
    // White would count as transparent and leave no fill to compare with.
    rect.SetBkColor(MakeColor(100, 100, 100));
    rect.Draw(screen, settings, fonts, band);
    const auto& calls = screen.Calls();
    auto firstRect = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.op == Op::Rectangle; });
    auto firstLine = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.op == Op::LineTo; });
    ASSERT_NE(firstRect, calls.end());
    ASSERT_NE(firstLine, calls.end());
    EXPECT_LT(firstRect - calls.begin(), firstLine - calls.begin());
    EXPECT_EQ(firstRect->rect, (Rect{110, 70, 310, 170}));
}

TEST_F(ElementDrawTest, LineRunsFromItsFirstToItsSecondCorner)
{
    HFLine line;
    // Swapping these corners into normal order would exchange the two end points expected below.
    line.SetPosition(1000, 50, 100, 50); // right to left
    line.SetLineSize(2);
    line.SetFgColor(MakeColor(0, 0, 255));
    line.SetBkColor(MakeColor(255, 0, 0));
    line.Draw(screen, settings, fonts, band);
    EXPECT_TRUE(screen.Rectangles().empty()) << "a line has no background";
    auto lines = screen.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // (2000, 550) and (1100, 550) on the page.
    EXPECT_EQ(lines[0].from, (Point{200, 55}));
    EXPECT_EQ(lines[0].to, (Point{110, 55}));
    EXPECT_EQ(lines[0].pen, (Pen{2, MakeColor(0, 0, 255)}));

    // The same element on paper: line size 2 becomes 2 × 6 = 12.
    line.Draw(printer, settings, fonts, band);
    ASSERT_EQ(printer.Lines().size(), 1u);
    EXPECT_EQ(printer.Lines()[0].pen.width, 12);
}

// With the ratio kept, the tighter side decides the size and the rest is split evenly: 200 × 100
// in a square of 100 becomes 100 × 50 with (100 - 50) / 2 = 25 above it. In the odd case (100 -
// 42.857) / 2 = 28.57 gives the top 28, and 28 + 42 = 70 the bottom.
TEST_F(ElementDrawTest, ImageIsFittedWithItsRatioOrStretched)
{
    // Scale 1 and a band at the origin make layout units equal to pixels, so the table holds plain
    // fitting results.
    settings.SetScale(1.0, 1.0);
    const Rect origin{0, 0, 29000, 2000};
    struct {
        const char* name;
        int iw, ih;
        bool keepRatio;
        Rect drawn;
    } cases[] = {
        {"wide image centred vertically", 200, 100, true, {0, 25, 100, 75}},
        {"tall image centred horizontally", 100, 200, true, {25, 0, 75, 100}},
        {"same ratio fills", 50, 50, true, {0, 0, 100, 100}},
        {"stretched without ratio", 200, 100, false, {0, 0, 100, 100}},
        // 100 * 300 / 700 = 42.857: the height is cut, the offset rounded down.
        {"odd sizes truncate", 700, 300, true, {0, 28, 100, 70}},
    };
    for (const auto& c : cases) {
        TestDevice dc;
        dc.AddImage("bild.png", c.iw, c.ih);
        fonts = ElementCache{}; // another device's drawing: its images anew
        HFBitmap bitmap;
        bitmap.SetPosition(0, 0, 100, 100);
        bitmap.SetKeepRatio(c.keepRatio);
        bitmap.SetText("bild.png");
        bitmap.Draw(dc, settings, fonts, origin);
        EXPECT_EQ(OnlyCall(dc, Op::DrawImage).rect, c.drawn) << c.name;
        // The image is handed over in its own size; only the target rectangle is fitted.
        EXPECT_EQ(kept.imageWidth, c.iw);
    }
}

TEST_F(ElementDrawTest, ImageLandsAtTheConvertedElementRectangle)
{
    screen.AddImage("logo.png", 400, 200);
    HFBitmap bitmap;
    Place(bitmap);
    bitmap.SetBkColor(MakeColor(1, 1, 1));
    bitmap.SetText("logo.png");
    bitmap.Draw(screen, settings, fonts, band);
    // (110, 70)-(310, 170) is 200 × 100, the ratio of the image.
    EXPECT_EQ(OnlyCall(screen, Op::DrawImage).rect, (Rect{110, 70, 310, 170}));
    EXPECT_TRUE(screen.Rectangles().empty()) << "an image paints no background";
}

// Decoding waits for the first draw with a path, and its result serves the later draws until the
// path changes.
TEST_F(ElementDrawTest, ImageIsDecodedOnceForEachPath)
{
    screen.AddImage("a.png", 10, 10);
    screen.AddImage("b.png", 10, 10);
    HFBitmap bitmap;
    Place(bitmap);
    bitmap.Draw(screen, settings, fonts, band);
    EXPECT_EQ(screen.Count(Op::DecodeImageFile), 0) << "no path, nothing to decode";

    bitmap.SetText("a.png");
    EXPECT_EQ(screen.Count(Op::DecodeImageFile), 0) << "decoded only when drawn";
    bitmap.Draw(screen, settings, fonts, band);
    bitmap.Draw(screen, settings, fonts, band);
    EXPECT_EQ(screen.Count(Op::DecodeImageFile), 1);
    EXPECT_EQ(screen.Count(Op::DrawImage), 2);

    // A new path must not go on showing the image decoded for the old one.
    bitmap.SetText("b.png");
    bitmap.Draw(screen, settings, fonts, band);
    auto decodes = screen.CallsOf(Op::DecodeImageFile);
    ASSERT_EQ(decodes.size(), 2u);
    EXPECT_EQ(decodes[1].text, "b.png");
}

TEST_F(ElementDrawTest, ImageThatCannotBeDecodedDrawsNothing)
{
    HFBitmap bitmap;
    Place(bitmap);
    // This name was not registered with AddImage, so the device cannot decode it.
    bitmap.SetText("fehlt.png");
    bitmap.Draw(screen, settings, fonts, band);
    // A second draw shows that a failure is remembered: a missing file is not tried again at each
    // drawing.
    bitmap.Draw(screen, settings, fonts, band);
    EXPECT_EQ(screen.Count(Op::DecodeImageFile), 1) << "the failed decode is kept too";
    EXPECT_EQ(screen.Count(Op::DrawImage), 0);
}

} // namespace
} // namespace orvex
