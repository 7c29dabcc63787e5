/*
 * Checks what a whole page looks like on the device: the list and the header and footer bands,
 * each with its own clip, shifted to where the caller wants the page. DrawPage() reads the
 * document and takes its pages, fonts and page index from a PageLayout; the test device logs each
 * call with the clip and window origin in force, and the tests read that log. The last test runs a
 * PrintJob, which fits the page to a sheet in a layout of its own. Begin() must come before
 * PrintPage(), and End() closes the job.
 */
#include "support/ViewTestSupport.h"

#include "list/elements/HFText.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "list/view/PrintJob.h"
#include "script/ScriptSaveObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;
using test::TestDevice;
using Op = TestDevice::Op;

// The position is relative to the band that holds the element: (0, 0) is the band's corner, so the
// header text is drawn at pixel 50, where the band starts. The caller moves the element into the
// document's list, which then owns it.
std::unique_ptr<HFText> Text(const std::string& text)
{
    auto element = std::make_unique<HFText>();
    element->SetText(text);
    element->SetPosition(0, 0, 5000, 1000);
    return element;
}

// Page 29000 x 20700 at scale 10 with borders of 500: header band
// (500, 500)-(28500, 2500), footer (500, 18200)-(28500, 20200), list
// (500, 2600)-(28500, 18100). In device pixels: header (50, 50)-(2850, 250),
// footer (50, 1820)-(2850, 2020), list (50, 260)-(2850, 1810).
class PageRenderingTest : public testing::Test {
protected:
    PageRenderingTest()
    {
        Papersettings& s = doc.Settings();
        s.SetPageSize(29000, 20700);
        s.SetPageBorder(500, 500, 500, 500);
        s.SetHeaderEnable(true);
        s.SetFooterEnable(true);
        s.SetScale(10.0, 10.0);
        // With 15 rows to a page these make three pages: rows 0 to 14, 15 to 29 and 30 to 39.
        doc.AddRows(40, 1000);
        doc.document.HeaderElements().push_back(Text("Kopf"));
        doc.document.FooterElements().push_back(Text("Fuss"));
    }

    /// Index of the formatted-text call that drew `text`.
    static std::size_t IndexOf(const TestDevice& dc, const std::string& text)
    {
        for (std::size_t i = 0; i < dc.Calls().size(); ++i) {
            if (dc.Calls()[i].op == Op::DrawFormattedText && dc.Calls()[i].text == text)
                return i;
        }
        // Larger than any index, so an ASSERT_LT against the number of calls must come before the
        // result is used as a subscript.
        return SIZE_MAX;
    }

    ListDocument doc{{3000, 2000}};
};

TEST_F(PageRenderingTest, ListThenBandsEachClippedAtThePageOrigin)
{
    TestDevice dc;
    DrawPage(doc.document, doc.Layout(), dc, 30, 40, 1);

    EXPECT_EQ(doc.layout.Paper().GetPageIndex(), 1) << "the layout's, for page-number elements";
    EXPECT_EQ(doc.Settings().GetPageIndex(), 0) << "the document is only read";
    const auto chars = dc.CallsOf(Op::PlaceChars);
    ASSERT_FALSE(chars.empty());
    // A negative window origin moves the drawing right and down: the page corner lands on device
    // pixel (30, 40).
    EXPECT_EQ(chars.front().windowOrigin, (Point{-30, -40}));
    // 15500 of rows below a header row of 500: 15 rows a page, so page 1
    // begins with row 15, right under the header row at 2600 + 500.
    EXPECT_EQ(dc.GlyphLines().front(), "r15c0r15c1");
    EXPECT_EQ(dc.Glyphs().front().y, 310);
    ASSERT_TRUE(chars.front().clip);
    // The list's pixels (50, 260)-(2850, 1810) moved by (30, 40), with one more pixel on the right
    // and at the bottom because the far edges of a clip are exclusive.
    const Rect listClip{80, 300, 2881, 1851};
    // A rectangle that is unchanged by the intersection lies wholly inside the other one.
    EXPECT_EQ(chars.front().clip->Intersect(listClip), *chars.front().clip) << "inside the list's clip";

    const std::size_t header = IndexOf(dc, "Kopf");
    const std::size_t footer = IndexOf(dc, "Fuss");
    ASSERT_LT(header, dc.Calls().size());
    ASSERT_LT(footer, dc.Calls().size());
    EXPECT_FALSE(dc.Calls()[header].clip->Intersect(listClip) == *dc.Calls()[header].clip)
        << "the list's clip is gone";
    EXPECT_GT(footer, header);
    EXPECT_EQ(dc.Calls()[header].clip, (Rect{80, 90, 2881, 291}));
    EXPECT_EQ(dc.Calls()[footer].clip, (Rect{80, 1860, 2881, 2061}));
    // 50 and not 80: the shift by 30 is left to the window origin. An element that added it as
    // well would be moved twice.
    EXPECT_EQ(dc.Calls()[header].rect.left, 50) << "element drawn in page coordinates";

    // The caller gets the device back as it was, without a shift and without a clip.
    EXPECT_EQ(dc.WindowOrigin(), (Point{0, 0}));
    EXPECT_FALSE(dc.ClipRect());
}

TEST_F(PageRenderingTest, SwitchedOffBandsAreNotDrawnAndCallerClipsAreKept)
{
    doc.Settings().SetFooterEnable(false);
    TestDevice dc;
    // Narrower than the page on purpose. The header's own clip would be (50, 50)-(2851, 251), and
    // what remains inside this one ends at x 1000.
    dc.SetClipRect({0, 0, 1000, 1000});
    DrawPage(doc.document, doc.Layout(), dc, 0, 0, 0);
    EXPECT_EQ(IndexOf(dc, "Fuss"), SIZE_MAX);
    const std::size_t header = IndexOf(dc, "Kopf");
    ASSERT_LT(header, dc.Calls().size());
    EXPECT_EQ(dc.Calls()[header].clip, (Rect{50, 50, 1000, 251})) << "cut to the caller's clip";
    EXPECT_EQ(dc.ClipRect(), (Rect{0, 0, 1000, 1000}));
}

TEST_F(PageRenderingTest, ListModeShiftsOnlyTheListHorizontally)
{
    doc.Settings().SetDrawAsPage(false);
    TestDevice dc;
    // Of the offset (-70, 40) only the -70 is used, and only for the list. The header is drawn at
    // origin (0, 0), so it stays in place while the columns scroll.
    DrawPage(doc.document, doc.Layout(), dc, -70, 40, 5);
    const auto chars = dc.CallsOf(Op::PlaceChars);
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars.front().windowOrigin, (Point{70, 0}));
    EXPECT_EQ(dc.GlyphLines().front(), "r5c0r5c1") << "the page value is the first row";
    const std::size_t header = IndexOf(dc, "Kopf");
    ASSERT_LT(header, dc.Calls().size());
    EXPECT_EQ(dc.Calls()[header].windowOrigin, (Point{0, 0}));
}

// A window paints through a new device at every repaint: the fonts stay
// with the page layout (cells, headers and elements each in their own
// cache), not with the device, and another layout has fonts of its own. Fonts of
// the drawing are 500 layout units at scale 10, 50 pixels; measuring asks
// for fonts at the layout size, which no cache keeps.
TEST_F(PageRenderingTest, RepaintsTakeTheLayoutsFontsAndNotAnotherLayouts)
{
    // Counts only fonts 50 pixels high, which leaves out those made for measuring at 500. The
    // check of call.font comes first because it may be empty.
    const auto drawingFonts = [](const TestDevice& dc) {
        std::size_t made = 0;
        for (const TestDevice::Call& call : dc.CallsOf(Op::MakeFont))
            made += call.font && call.font->height == 50;
        return made;
    };
    TestDevice first;
    DrawPage(doc.document, doc.Layout(), first, 0, 0, 0);
    EXPECT_EQ(drawingFonts(first), 3u) << "cells, headers, elements";

    // A new device that makes no drawing font proves that the fonts came from the layout, as this
    // device had none to offer.
    TestDevice repaint;
    DrawPage(doc.document, doc.Layout(), repaint, 0, 0, 0);
    EXPECT_EQ(drawingFonts(repaint), 0u);
    EXPECT_EQ(repaint.GlyphLines(), first.GlyphLines());

    ListDocument other{{3000, 2000}};
    other.Settings().SetScale(10.0, 10.0);
    other.AddRows(5, 1000);
    TestDevice otherDevice;
    DrawPage(other.document, other.Layout(), otherDevice, 0, 0, 0);
    EXPECT_EQ(drawingFonts(otherDevice), 2u) << "cells and headers; it has no elements";
}

TEST_F(PageRenderingTest, PrintJobScalesThePageToTheSheetInALayoutOfItsOwn)
{
    doc.Settings().SetPageBorder(0, 0, 0, 0);
    doc.Settings().SetFooterEnable(false);
    // Neither value is the job's own scale of about 5.9, so a job that wrote its scale into the
    // document would be noticed at the end.
    doc.Settings().SetScale(22.65625, 20.21484375);
    const std::string before = doc.document.Save()->SaveText();
    TestDevice printer(true);

    PrintJob job(doc.document, FooterOnPaper::Always);
    // 29000 / 4961 = 5.8456..., 20700 / 3508 = 5.9008...: the height decides
    // and the page becomes 4961 x 5.9008... = 29273 wide.
    const int pages = job.Begin(printer, PhysicalPage{4961, 3508, 100, 80});
    EXPECT_TRUE(job.Printing());
    // The greater quotient has to win. At 5.8456 the sheet's 3508 pixels would cover only 20506
    // units, and the lowest part of the 20700 would be cut off.
    EXPECT_DOUBLE_EQ(job.Scale(), 20700.0 / 3508.0);
    const Papersettings& paper = job.Layout().Paper();
    EXPECT_EQ(doc.document.Save()->SaveText(), before) << "the document is only read while the job runs";
    // 4961 × 5.9008 is 29273.86, cut down to whole units. The page grows wider than its 29000 so
    // that it fills the sheet.
    EXPECT_EQ(paper.GetPageWidth(), 29273);
    EXPECT_EQ(paper.GetPageHeight(), 20700);
    // The document has its footer switched off; FooterOnPaper::Always turns it on in the job's
    // paper alone.
    EXPECT_TRUE(paper.GetFooterEnable());
    EXPECT_TRUE(paper.GetDrawAsPage());
    EXPECT_EQ(pages, paper.GetPageCount());
    EXPECT_EQ(pages, static_cast<int>(job.Layout().Pages().size()));
    // The screen's layout of the same document keeps its own pages meanwhile.
    TestDevice screen;
    // Paginating the screen's layout in the middle of the job shows that the two do not disturb
    // each other: the job's page count is checked again right after.
    const int screenPages = CountPages(doc.document, doc.Layout(), screen);
    EXPECT_NE(doc.layout.Paper().GetPageWidth(), paper.GetPageWidth());
    EXPECT_EQ(job.Layout().PageCount(), pages);

    // The last page is printed without the ones before it, so PrintPage() may be called for pages
    // in any order.
    job.PrintPage(printer, pages - 1);
    const auto chars = printer.CallsOf(Op::PlaceChars);
    ASSERT_FALSE(chars.empty());
    // The sheet's offset goes into the window origin with a positive sign, so the drawing moves
    // left and up by 100 and 80 pixels.
    EXPECT_EQ(chars.front().windowOrigin, (Point{100, 80})) << "the sheet's corner is the page corner";
    EXPECT_EQ(paper.GetPageIndex(), pages - 1);

    job.End();
    EXPECT_FALSE(job.Printing());
    EXPECT_EQ(doc.document.Save()->SaveText(), before);
    EXPECT_EQ(doc.Settings().GetScaleX(), 22.65625);
    EXPECT_EQ(doc.layout.PageCount(), screenPages);

    // The same job is begun again after End(). A width of 0 gives no scale, so Begin() returns 0
    // pages and the job does not count as printing.
    EXPECT_EQ(job.Begin(printer, PhysicalPage{0, 3508, 0, 0}), 0) << "a sheet without size";
    EXPECT_FALSE(job.Printing());
    EXPECT_EQ(doc.document.Save()->SaveText(), before);

    // A job that prints the footer as the layout has it leaves it off.
    PrintJob asLayout(doc.document, FooterOnPaper::AsLayout);
    EXPECT_GT(asLayout.Begin(printer, PhysicalPage{4961, 3508, 0, 0}), 0);
    EXPECT_FALSE(asLayout.Layout().Paper().GetFooterEnable());
    asLayout.End();
    EXPECT_EQ(doc.document.Save()->SaveText(), before);
}

} // namespace
} // namespace orvex
