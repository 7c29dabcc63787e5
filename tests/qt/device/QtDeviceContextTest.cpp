/*
 * Draws through a device context that sits on a QPainter and checks the pixels, measurements or
 * PDF bytes that come out. The fixture makes a white image, a painter on it and a context on the
 * painter for each test. A test draws, calls Finish to end context and painter, and only then
 * reads pixels. The tests of collected text and of PDF output build their own painter and context,
 * and end them in the same order before they look at the result.
 */
#include "qt/device/QtDeviceContext.h"
#include "qt/device/QtImageDecoder.h"
#include "support/Fifo.h"
#include "support/TempDir.h"
#include "support/qt/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <memory>
#include <vector>

namespace orvex {
namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kGreen = MakeColor(0, 255, 0);

// Draws on a white 200 x 120 image through a fresh device context; the
// context is destroyed (and the painter ended) before pixels are read.
class QtDeviceContextTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since fonts need a Qt application object.
    static void SetUpTestSuite() { test::QtTestApplication(); }

    void SetUp() override
    {
        // This format has no transparency, so a pixel nothing has touched reads back as exactly
        // kColorWhite.
        image = QImage(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<QtDeviceContext>(*painter);
    }

    void Finish()
    {
        // The context draws through the painter, so it has to go first; whatever it still holds
        // back can then reach the image before the painter ends.
        dc.reset();
        painter.reset();
    }

    Color Pixel(int x, int y) const
    {
        // Drops the alpha byte, so that the result compares equal to colours made with MakeColor.
        // The position must lie inside the image.
        const QRgb rgb = image.pixel(x, y);
        return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }

    // Pixels that are not white inside and outside `r`.
    std::pair<int, int> InkInsideOutside(const Rect& r) const
    {
        // The right and bottom edges do not belong to the rectangle: {10, 10, 50, 40} covers x 10
        // to 49 and y 10 to 39. A faint grey from antialiasing counts as ink too.
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (Pixel(x, y) != kColorWhite) {
                    (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? inside : outside)++;
                }
            }
        }
        return {inside, outside};
    }

    // The order of these members matters. They are destroyed in reverse, so a test that ends
    // without Finish still drops the context, then the painter, then the image.
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QtDeviceContext> dc;
};

TEST_F(QtDeviceContextTest, LinesAndRectanglesLandOnTheirPixels)
{
    {
        ScopedPen pen(*dc, Pen{1, kRed});
        dc->Line({10, 20}, {50, 20});
    }
    {
        ScopedPen pen(*dc, Pen{3, kBlue});
        dc->Line({10, 60}, {10, 90});
    }
    dc->FillSolidRect({60, 10, 80, 30}, kGreen);
    {
        ScopedPen pen(*dc, Pen{1, kRed});
        ScopedBrush brush(*dc, Brush::Solid(kBlue));
        dc->Rectangle({100, 10, 110, 20});
    }
    Finish();

    // End coordinates are exclusive: the line from x 10 to 50 inks 10 to 49, and the fill {60, 10,
    // 80, 30} ends at pixel (79, 29). A pen of width 3 at x 10 covers 9 to 11. The outline of
    // {100, 10, 110, 20} runs through 100 and 109, and the brush starts at 101.
    struct Case {
        const char* name;
        int x, y;
        Color expected;
    } cases[] = {
        {"line start", 10, 20, kRed},
        {"line end less one", 49, 20, kRed},
        {"line end is not drawn", 50, 20, kColorWhite},
        {"one pixel wide: above", 30, 19, kColorWhite},
        {"one pixel wide: below", 30, 21, kColorWhite},
        {"wide pen centred: left", 9, 75, kBlue},
        {"wide pen centred: right", 11, 75, kBlue},
        {"wide pen: beyond", 12, 75, kColorWhite},
        {"fill top-left", 60, 10, kGreen},
        {"fill bottom-right", 79, 29, kGreen},
        {"right edge outside", 80, 20, kColorWhite},
        {"bottom edge outside", 70, 30, kColorWhite},
        {"left of the fill", 59, 20, kColorWhite},
        {"outline top-left", 100, 10, kRed},
        {"outline bottom-right", 109, 19, kRed},
        {"inside the outline: brush", 105, 15, kBlue},
        {"just inside the outline", 101, 11, kBlue},
        {"outside the outline", 110, 20, kColorWhite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.name;
    }
}

TEST_F(QtDeviceContextTest, OriginsShiftDrawingButNotTheDeviceClip)
{
    // A device coordinate is the logical one less the window origin plus the viewport origin: x is
    // 0 + 50 + 5 = 55 and y is 0 + 40 + 0 = 40.
    dc->SetWindowOrigin({-50, -40});
    dc->SetViewportOrigin({5, 0});
    dc->FillSolidRect({0, 0, 10, 10}, kRed); // device (55, 40) .. (64, 49)

    dc->SetWindowOrigin({-100, 0});
    dc->SetViewportOrigin({0, 0});
    // The window origin must not move this clip; shifted like a drawing it would start at x 210,
    // beyond the image. Of the blue rectangle it leaves x 110 to 119 and y 60 to 69.
    dc->SetClipRect({110, 60, 120, 70}); // device coordinates
    EXPECT_EQ(dc->ClipRect(), (Rect{110, 60, 120, 70}));
    dc->FillSolidRect({0, 50, 100, 100}, kBlue); // device (100, 50) .. (199, 99)
    dc->RemoveClip();
    // No clip is reported as an empty optional, not as a rectangle that covers the device.
    EXPECT_FALSE(dc->ClipRect().has_value());
    // Lies wholly outside the former clip, so green pixels prove that the clip is gone from the
    // painter as well.
    dc->FillSolidRect({-100, 110, -90, 120}, kGreen); // device (0, 110): no clip any more
    Finish();

    EXPECT_EQ(Pixel(55, 40), kRed);
    EXPECT_EQ(Pixel(64, 49), kRed);
    EXPECT_EQ(Pixel(65, 49), kColorWhite);
    EXPECT_EQ(Pixel(54, 40), kColorWhite);
    EXPECT_EQ(Pixel(110, 60), kBlue);
    EXPECT_EQ(Pixel(119, 69), kBlue);
    EXPECT_EQ(Pixel(120, 65), kColorWhite) << "clipped on the right";
    EXPECT_EQ(Pixel(105, 65), kColorWhite) << "clipped on the left";
    EXPECT_EQ(Pixel(115, 75), kColorWhite) << "clipped below";
    EXPECT_EQ(Pixel(5, 115), kGreen);
}

// Clips reach the painter only when something is drawn; whatever happened
// in between (other clips, new origins, the painter's own transformation
// beneath the context), the drawing is clipped to the last clip set.
TEST_F(QtDeviceContextTest, OnlyTheLastClipBeforeADrawingCounts)
{
    struct Case {
        const char* name;
        QTransform base; ///< the painter's transformation when the context is made
        Rect inked;      ///< image pixels the clip {10, 10, 20, 20} leaves
        QPoint green;    ///< an image pixel inside the unclipped square
    };
    // The painter's own transformation applies to the clip too: shifted by (7, 3), {10, 10, 20,
    // 20} becomes {17, 13, 27, 23}; scaled by 2 it becomes {20, 20, 40, 40}. The logical point
    // (65, 45) in the green square moves to (72, 48) or (130, 90).
    const Case cases[] = {
        {"plain image", QTransform(), {10, 10, 20, 20}, {65, 45}},
        {"painter shifted by whole pixels", QTransform::fromTranslate(7, 3), {17, 13, 27, 23}, {72, 48}},
        {"painter scaled", QTransform::fromScale(2, 2), {20, 20, 40, 40}, {130, 90}},
    };
    for (const Case& c : cases) {
        // Only one painter may be active on an image, so the one from SetUp or the previous case
        // must end before a new one starts, and its context before that.
        dc.reset();
        painter.reset();
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        // Has to precede the making of the context, which takes the transformation it finds as its
        // base.
        painter->setWorldTransform(c.base);
        dc = std::make_unique<QtDeviceContext>(*painter);
        // Replaced before anything is drawn, so this clip must leave no trace.
        dc->SetClipRect({0, 0, 5, 5});
        dc->SetWindowOrigin({-30, -20});
        dc->RemoveClip();
        dc->SetClipRect({10, 10, 20, 20});
        dc->FillSolidRect({-30, -20, 170, 100}, kRed); // everything the image shows
        {
            // A cell's clip set and put back with nothing drawn under it.
            ScopedClip cell(*dc, {0, 0, 12, 12});
        }
        // The cell's clip is over, so {10, 10, 20, 20} must hold again and blue must cover all the
        // red. Had the smaller clip stayed, blue would end at 11 and the last corner would still
        // be red.
        dc->SetWindowOrigin({0, 0});
        dc->FillSolidRect({0, 0, 200, 120}, kBlue);
        dc->RemoveClip();
        // A clip of one pixel, set and removed with no drawing in between; if it lingered, the
        // green square would be missing.
        dc->SetClipRect({50, 50, 51, 51});
        dc->RemoveClip();
        dc->FillSolidRect({60, 40, 70, 50}, kGreen); // unclipped again
        Finish();
        // Counts red or blue ink outside the expected area. Green is left out because it is drawn
        // unclipped elsewhere. Red left inside the area would not show here, which is why two
        // corners are tested for blue below.
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Color ink = Pixel(x, y);
                stray += ink != kColorWhite && ink != kGreen &&
                         !(x >= c.inked.left && x < c.inked.right && y >= c.inked.top && y < c.inked.bottom);
            }
        }
        EXPECT_EQ(stray, 0) << c.name;
        EXPECT_EQ(Pixel(c.green.x(), c.green.y()), kGreen) << c.name;
        EXPECT_EQ(Pixel(c.inked.left, c.inked.top), kBlue) << c.name;
        EXPECT_EQ(Pixel(c.inked.right - 1, c.inked.bottom - 1), kBlue) << c.name;
        EXPECT_EQ(Pixel(c.inked.left - 1, c.inked.top), kColorWhite) << c.name;
        EXPECT_EQ(Pixel(c.inked.right, c.inked.bottom - 1), kColorWhite) << c.name;
    }
}

// Collected characters must land on exactly the pixels the ordinary way
// gives: cells inside their clips, a cell that overflows its clip (cut as
// before), colours and faces changing between cells, an underlined cell, a
// line drawn over text, origins moving, a code point the face lacks.
TEST_F(QtDeviceContextTest, CollectedTextDrawsTheSamePixelsAsCellByCell)
{
    // Draws the same scene twice, with and without collecting, so that the flag is the only
    // difference between the two images.
    auto draw = [](bool collect) {
        QImage out(200, 120, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        {
            // The inner block destroys the context before p.end(). The last characters have no
            // later drawing to push them out, so they must reach the painter by then.
            QtDeviceContext pdc(p, /*printing=*/true);
            pdc.SetCollectText(collect);
            ScopedClip band(pdc, {0, 0, 190, 110});
            const FontPtr plain = pdc.MakeFont({"Arial", 14});
            const FontPtr bold = pdc.MakeFont({"Arial", 14, kFontWeightBold});
            const FontPtr underlined = pdc.MakeFont({"Arial", 14, kFontWeightNormal, false, true});
            struct Cell {
                Rect clip;
                const FontPtr* font;
                Color color;
                std::u32string text;
            };
            const Cell cells[] = {
                {{2, 2, 60, 22}, &plain, kColorBlack, U"Datei"},
                {{62, 2, 120, 22}, &bold, kColorBlack, U"Größe"},
                {{122, 2, 150, 22}, &plain, kColorBlack, U"Überlang"}, // cut by its clip
                {{2, 24, 60, 44}, &plain, kBlue, U"blau"},
                {{62, 24, 120, 44}, &underlined, kColorBlack, U"unter"},
                {{122, 24, 188, 44}, &plain, kColorBlack, U"a\u4e2db"}, // a face without the ideograph
            };
            int row = 0;
            for (const Cell& cell : cells) {
                // Intersecting keeps the cell within the band's clip instead of replacing it.
                ScopedClip clip(pdc, cell.clip, /*intersect=*/true);
                ScopedFont font(pdc, *cell.font);
                pdc.SetTextColor(cell.color);
                std::vector<int> xs;
                for (std::size_t i = 0; i < cell.text.size(); ++i) {
                    // Characters stand 9 pixels apart whatever their width. In the cell clipped at
                    // 150 the text starts at 124 and its fourth letter at 151, already past the
                    // edge.
                    xs.push_back(cell.clip.left + 2 + 9 * static_cast<int>(i));
                }
                pdc.PlaceChars(cell.clip.top + 2, cell.text, xs);
                // The bar is drawn after the text and has to lie on top of it, so characters
                // collected up to here must go out first.
                if (++row == 2) {
                    pdc.FillSolidRect({10, 8, 100, 10}, kRed); // over the first two cells
                }
            }
            // The same positions are used under two origins: x 0, 9, 18 land at 5, 14, 23 and then
            // at 50, 59, 68. Characters collected under the first origin must keep it when the
            // second is set.
            pdc.SetWindowOrigin({-5, -60});
            ScopedFont font(pdc, plain);
            const int xs[] = {0, 9, 18};
            pdc.PlaceChars(0, U"abc", xs);
            pdc.SetWindowOrigin({-50, -60});
            pdc.PlaceChars(0, U"abc", xs);
        }
        p.end();
        return out;
    };
    const QImage expected = draw(false);
    const QImage collected = draw(true);
    // No tolerance here: a single differing pixel fails the test.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            differing += expected.pixel(x, y) != collected.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // Equal images alone would not show that the clip works, as both could overflow alike. This
    // looks for ink in columns 151 to 159, beside the cell that ends at 150.
    int inkRightOfCutCell = 0;
    for (int y = 2; y < 22; ++y) {
        for (int x = 151; x < 160; ++x) {
            inkRightOfCutCell += collected.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    EXPECT_EQ(inkRightOfCutCell, 0) << "the overflowing cell is still cut at its clip";
}

TEST_F(QtDeviceContextTest, ArialResolvesToAFaceWithSaneMetrics)
{
    // QFontInfo describes the font that was really matched, not the one asked for, so the test
    // depends on Liberation Sans being installed. That face has the same advance widths as Arial.
    const QFontInfo info(QtDeviceContext::ToQFont({"Arial", 20}));
    EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
    EXPECT_EQ(info.pixelSize(), 20);

    // Has to stand before the first font is selected, since it checks that measuring without one
    // reports failure.
    EXPECT_FALSE(dc->GetCharWidths(U"a", std::span<int>())) << "no font selected";
    ScopedFont font(*dc, dc->MakeFont({"Arial", 20}));
    const FontMetrics m = dc->GetFontMetrics();
    EXPECT_GE(m.height, 20);
    EXPECT_LE(m.height, 26);
    EXPECT_GE(m.ascent, 15);
    EXPECT_LT(m.ascent, m.height);
    EXPECT_EQ(m.height, m.ascent + m.descent);

    int w[5] = {};
    ASSERT_TRUE(dc->GetCharWidths(U"iWM\u00e4\u20ac", w));
    EXPECT_GT(w[0], 0);
    EXPECT_GT(w[1], w[0]);
    // 0.833 times 20 pixels is 16.7, hence 17 with one pixel to spare for rounding.
    EXPECT_NEAR(w[2], 17, 1) << "M advances 0.833 em in this face";
    EXPECT_GT(w[3], 0) << "a Latin-1 letter";
    EXPECT_GT(w[4], 0) << "a code point beyond Latin-1";

    int bold = 0;
    ScopedFont boldFont(*dc, dc->MakeFont({"Arial", 20, kFontWeightBold}));
    ASSERT_TRUE(dc->GetCharWidths(U"M", std::span<int>(&bold, 1)));
    EXPECT_GE(bold, w[2]);
}

TEST_F(QtDeviceContextTest, TextIsDrawnInItsCellAndMeasuredLikeItIsDrawn)
{
    dc->SelectFont(dc->MakeFont({"Arial", 20}));
    const FontMetrics m = dc->GetFontMetrics();

    // Narrow enough that "alpha beta" does not fit on one line. Without word break the measured
    // width may exceed the rectangle; with it, the text must stay within 60 and become twice as
    // high.
    const Rect narrow{0, 0, 60, 100};
    const Rect oneLine = dc->MeasureFormattedText("alpha beta", narrow, kTextNoPrefix);
    const Rect twoLines = dc->MeasureFormattedText("alpha beta", narrow, kTextWordBreak | kTextNoPrefix);
    EXPECT_GT(oneLine.Width(), 60);
    EXPECT_LE(twoLines.Width(), 60);
    EXPECT_NEAR(oneLine.Height(), m.height, 2);
    EXPECT_NEAR(twoLines.Height(), 2 * oneLine.Height(), 2);
    // The pair \r\n has to count as one line break, and it breaks the line even without the word
    // break flag.
    EXPECT_NEAR(dc->MeasureFormattedText("a\r\nb", narrow, 0).Height(), twoLines.Height(), 1);

    int widths[2] = {};
    ASSERT_TRUE(dc->GetCharWidths(U"Hx", widths));
    dc->SetTextColor(kBlue);
    dc->DrawString(20, 30, "Hx");
    const int xs[] = {120, 150};
    dc->PlaceChars(30, U"Hx", xs);
    Finish();

    // The two counts are compared crosswise. Ink outside the string's cell can only come from the
    // placed characters, so it must equal the ink inside theirs, and the other way round; a pixel
    // outside both areas would upset the equality. The extra column allows for a soft glyph edge.
    const auto [inString, strayString] = InkInsideOutside({20, 30, 20 + widths[0] + widths[1] + 1, 30 + m.height});
    EXPECT_GT(inString, 20);
    const auto [inPlaced, strayPlaced] = InkInsideOutside({120, 30, 150 + widths[1] + 1, 30 + m.height});
    EXPECT_GT(inPlaced, 20);
    EXPECT_EQ(strayString, inPlaced) << "no ink outside the two character cells";
    EXPECT_EQ(strayPlaced, inString);
    // The gap between the placed characters stays empty.
    EXPECT_EQ(InkInsideOutside({120 + widths[0] + 1, 30, 150, 30 + m.height}).first, 0);
}

TEST_F(QtDeviceContextTest, PlacedCharactersLookTheSameAsGlyphRunOrOneByOne)
{
    // On a transparent background the characters go out as one glyph run,
    // on an opaque one one by one; on white paper both must look alike,
    // underline included.
    dc->SelectFont(dc->MakeFont({"Arial", 20, kFontWeightNormal, false, /*underline=*/true}));
    int widths[4] = {};
    ASSERT_TRUE(dc->GetCharWidths(U"Haus", widths));
    // Each position is the previous one plus that letter's own width, so the letters stand as in
    // ordinary text. The width of the last letter is not needed.
    std::vector<int> xs{10};
    for (int i = 0; i < 3; ++i) {
        xs.push_back(xs.back() + widths[i]);
    }
    dc->PlaceChars(10, U"Haus", xs);
    dc->SetBackgroundMode(BackgroundMode::Opaque);
    dc->SetBackgroundColor(kColorWhite);
    // Drawn 50 pixels below the first line, which is why the comparison reads y and y + 50.
    dc->PlaceChars(60, U"Haus", xs);
    Finish();

    int differing = 0, ink = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color run = Pixel(x, y);
            const Color single = Pixel(x, y + 50);
            ink += run != kColorWhite;
            // A difference of up to 64 in the red channel passes as a variation in edge smoothing.
            differing += std::abs(ColorRed(run) - ColorRed(single)) > 64;
        }
    }
    EXPECT_GT(ink, 60);
    // At most one in fifty of the inked pixels may differ, for example 4 of 200. The check above
    // for more than 60 also keeps this bound from being zero through integer division.
    EXPECT_LE(differing, ink / 50) << differing << " of " << ink;
}

TEST_F(QtDeviceContextTest, FormattedTextIsClippedToItsRectangle)
{
    dc->SelectFont(dc->MakeFont({"Arial", 20}));
    // Fourteen wide letters at 20 pixels cannot fit into 40, so without clipping ink would show on
    // the right. The check for ink inside rules out a pass because nothing was drawn.
    dc->DrawFormattedText("WWWWWWWWWWWWWW", {10, 10, 50, 40}, kTextNoPrefix);
    Finish();
    const auto [inside, outside] = InkInsideOutside({10, 10, 50, 40});
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(QtDeviceContextTest, ImagesAreDecodedByQtAndDrawnStretched)
{
    test::TempDir dir;
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::red);
    // Only the last pixel is blue. Stretched from 4 x 2 to 40 x 20 at (100, 20), it covers x 130
    // to 139 and y 30 to 39, so (136, 36) tells whether scale and orientation are right.
    source.setPixel(3, 1, qRgb(0, 0, 255));
    const std::string path = dir.File("logo.png");
    ASSERT_TRUE(source.save(QString::fromStdString(path)));

    // This local hides the fixture's image of the same name; Pixel goes on reading the member.
    const ImagePtr image = dc->DecodeImageFile(path);
    ASSERT_TRUE(image->valid);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    // Failure shows in the valid flag; the returned pointer is dereferenced even for a broken or
    // absent file, so it must not be null.
    EXPECT_FALSE(dc->DecodeImageFile(dir.Write("broken.jpg", "no image"))->valid);
    EXPECT_FALSE(dc->DecodeImageFile(dir.File("absent.png"))->valid);
    {
        // A logo that is a FIFO is no image, and reading it does not wait.
        test::WatchedFifo fifo(dir.File("logo.jpg"));
        // Opening a FIFO for reading normally blocks until a writer appears, so the decoder has to
        // avoid an ordinary blocking open.
        EXPECT_FALSE(dc->DecodeImageFile(fifo.Path())->valid);
        EXPECT_EQ(fifo.Rescues(), 0) << "the decoder waited on the FIFO";
    }

    dc->DrawImage(*image, {100, 20, 140, 40}); // scaled by 10
    // The target is the whole image, so anything an invalid picture drew would show at (5, 5).
    dc->DrawImage(*dc->DecodeImageFile(dir.File("absent.png")), {0, 0, 200, 120});
    Finish();
    EXPECT_EQ(Pixel(105, 25), kRed);
    EXPECT_EQ(Pixel(136, 36), kBlue) << "the last source pixel fills the last tenth";
    EXPECT_EQ(Pixel(141, 30), kColorWhite);
    EXPECT_EQ(Pixel(5, 5), kColorWhite) << "an invalid image draws nothing";
}

TEST_F(QtDeviceContextTest, PolygonIsFilledAndOutlined)
{
    {
        ScopedPen pen(*dc, Pen{1, kBlue});
        ScopedBrush brush(*dc, Brush::Solid(kRed));
        // At y 40 the left side has come in to x 35, so (22, 40) lies inside the bounding box but
        // outside the triangle and must stay white.
        const Point triangle[] = {{20, 10}, {60, 10}, {40, 50}};
        dc->Polygon(triangle);
    }
    Finish();
    EXPECT_EQ(Pixel(40, 20), kRed);
    EXPECT_EQ(Pixel(40, 10), kBlue);
    EXPECT_EQ(Pixel(22, 40), kColorWhite);
}

TEST_F(QtDeviceContextTest, PdfOutputMeasuresInThePdfDevicesPixels)
{
    test::TempDir dir;
    const std::string path = dir.File("page.pdf");
    {
        QPdfWriter pdf(QString::fromStdString(path));
        // At 600 dots per inch an em of 100 pixels is 12 points. Taken as points, 100 would become
        // about 833 pixels and break the upper bound on the height.
        pdf.setResolution(600);
        QPainter pdfPainter(&pdf);
        QtDeviceContext pdfDc(pdfPainter, /*printing=*/true);
        EXPECT_TRUE(pdfDc.IsPrinting());
        pdfDc.SelectFont(pdfDc.MakeFont({"Arial", 100}));
        const FontMetrics m = pdfDc.GetFontMetrics();
        EXPECT_GE(m.height, 100) << "an em of 100 device pixels, not points";
        EXPECT_LE(m.height, 130);
        int w = 0;
        ASSERT_TRUE(pdfDc.GetCharWidths(U"M", std::span<int>(&w, 1)));
        EXPECT_NEAR(w, 83, 2);
        pdfDc.DrawString(100, 100, "Inventar");
        const int xs[] = {100, 160, 220};
        pdfDc.PlaceChars(200, U"Tür", xs);
        pdfDc.FillSolidRect({100, 300, 2000, 320}, kBlue);
    }
    // The file is complete only after the block above has destroyed the painter and the writer.
    const std::string pdf = test::ReadFile(path);
    EXPECT_TRUE(pdf.starts_with("%PDF"));
    EXPECT_GT(pdf.size(), 500u);
}

// A PDF refers to an image it holds already only when the same QImage is
// drawn again; the context must hand Qt one QImage per picture, or a logo
// on every page is embedded once per page.
TEST_F(QtDeviceContextTest, PdfEmbedsAnImageDrawnOnEveryPageOnce)
{
    // Each call makes a new object with equal pixels, as a repeated decode would. The 32 entries
    // are 8 times 4 pixels.
    auto picture = [](std::uint32_t colour) {
        auto image = std::make_shared<DecodedImage>();
        image->width = 8;
        image->height = 4;
        image->valid = true;
        image->argb.assign(32, colour);
        return image;
    };
    // Counts embedded pictures by their dictionary entry, which stands in the file as readable
    // text even where image data is compressed.
    auto countImages = [](const std::string& pdf) {
        int n = 0;
        for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos;
             at = pdf.find("/Subtype /Image", at + 1)) {
            ++n;
        }
        return n;
    };
    struct Case {
        const char* name;
        bool secondPictureDiffers; ///< same size, other pixels: a picture of its own
        int embedded;
    };
    for (const Case& c : {Case{"same logo on three pages", false, 1}, Case{"two pictures of one size", true, 2}}) {
        test::TempDir dir;
        const std::string path = dir.File("pages.pdf");
        {
            QPdfWriter pdf(QString::fromStdString(path));
            pdf.setResolution(600);
            QPainter pdfPainter(&pdf);
            QtDeviceContext pdfDc(pdfPainter, /*printing=*/true);
            // Kept alive across the pages, unlike the pictures made afresh in the loop, so both
            // ways of repeating a logo are covered.
            const std::shared_ptr<DecodedImage> logo = picture(0xFFFF0000u);
            // Three pages with two drawings each and one more after the loop make seven. In the
            // first case their pixels are equal and only one image may be embedded, so pictures
            // have to be matched by content. The fresh ones die at the end of their statement, and
            // a later one may get the same address, so a pointer could not identify them.
            for (int page = 0; page < 3; ++page) {
                if (page > 0) {
                    pdf.newPage();
                }
                // A fresh decode of the same file on every page, as an element
                // that decodes again would do.
                pdfDc.DrawImage(*picture(0xFFFF0000u), {100, 100, 900, 500});
                pdfDc.DrawImage(*logo, {100, 600, 900, 1000});
            }
            // The other picture has the same size, so a match on width and height alone would
            // merge the two and give 1 instead of 2.
            pdfDc.DrawImage(*picture(c.secondPictureDiffers ? 0xFF0000FFu : 0xFFFF0000u), {100, 1100, 900, 1500});
        }
        EXPECT_EQ(countImages(test::ReadFile(path)), c.embedded) << c.name;
    }
}

} // namespace
} // namespace orvex
