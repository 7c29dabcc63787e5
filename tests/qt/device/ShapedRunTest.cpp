#include "qt/device/FontFallback.h"
#include "qt/device/QtDeviceContext.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/qt/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <memory>
#include <string>

namespace orvex {
namespace {

constexpr int kPixels = 40;

struct Sample {
    const char* name;
    std::u32string text;
    bool rightToLeft;
};

// Words whose glyphs differ from their letters: joined Arabic, a Hindi
// conjunct with a vowel sign before it, Thai marks stacked on their
// consonants, Hebrew from right to left.
const Sample kSamples[] = {
    {"Arabic", U"\u062A\u0642\u0631\u064A\u0631", true},
    {"Hindi", U"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F", false},
    {"Thai", U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", false},
    {"Hebrew", U"\u05E9\u05DC\u05D5\u05DD", true},
};

QString ToQString(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The face the font fallback draws `text` in, as a Qt font without Qt's own
// fallback: Qt's text layout shapes it there as a reference.
QFont ReferenceFont(const std::u32string& text)
{
    QFont font(QString::fromStdString(FontFallback::FamilyFor("Arial", text.front())));
    font.setPixelSize(kPixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QRect InkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

QImage Blank()
{
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws `sample` as one run across its own shaped width at (20, 20).
QImage DrawRun(const Sample& sample, bool printing)
{
    QImage image = Blank();
    QPainter painter(&image);
    QtDeviceContext dc(painter, printing);
    dc.SelectFont(dc.MakeFont({"Arial", kPixels}));
    int width = 0;
    EXPECT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, sample.text, sample.rightToLeft, width));
    dc.DrawRun(20, 20, width, sample.text, sample.rightToLeft, 20);
    return image;
}

class ShapedRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::QtTestApplication(); }
};

TEST_F(ShapedRunTest, RunsAreShapedAsQtsOwnTextLayoutShapesThemInTheFallbackFace)
{
    for (const Sample& sample : kSamples) {
        const QFont font = ReferenceFont(sample.text);
        ASSERT_TRUE(QRawFont::fromFont(font).supportsCharacter(static_cast<uint>(sample.text.front())))
            << sample.name << ": the set-up's fonts cover the script";

        QImage ours = DrawRun(sample, false);
        QImage reference = Blank();
        {
            QPainter painter(&reference);
            QTextLayout layout(ToQString(sample.text), font);
            QTextOption option;
            option.setTextDirection(sample.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(10000);
            layout.endLayout();
            // The run stands on the baseline of the cell's own font.
            QFont arial("Arial");
            arial.setPixelSize(kPixels);
            const qreal baseline = 20 + QFontMetricsF(arial).ascent();
            layout.draw(&painter, QPointF(20, baseline - line.ascent()));

            int width = 0;
            QImage scratch = Blank();
            QPainter scratchPainter(&scratch);
            QtDeviceContext dc(scratchPainter);
            ASSERT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, sample.text, sample.rightToLeft, width));
            EXPECT_NEAR(width, line.horizontalAdvance(), 1.0) << sample.name;
        }
        const QRect a = InkBounds(ours);
        const QRect b = InkBounds(reference);
        ASSERT_FALSE(a.isEmpty()) << sample.name;
        EXPECT_NEAR(a.left(), b.left(), 1) << sample.name;
        EXPECT_NEAR(a.right(), b.right(), 1) << sample.name;
        EXPECT_NEAR(a.top(), b.top(), 1) << sample.name;
        EXPECT_NEAR(a.bottom(), b.bottom(), 1) << sample.name;
    }
}

// The page view draws on a screen context, PDF files and printers on a
// printing one, whose glyphs come from copies of the faces without their
// character maps: the ink must be the very same.
TEST_F(ShapedRunTest, PrintingDrawsTheSamePixelsAsTheScreen)
{
    for (const Sample& sample : kSamples) {
        EXPECT_EQ(DrawRun(sample, true), DrawRun(sample, false)) << sample.name;
    }
}

TEST_F(ShapedRunTest, APdfGivesEveryRunBackInLogicalOrder)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.pdf");
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        QtDeviceContext dc(painter, /*printing=*/true);
        dc.SelectFont(dc.MakeFont({"Arial", kPixels}));
        int y = 100;
        for (const Sample& sample : kSamples) {
            int width = 0;
            ASSERT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, sample.text, sample.rightToLeft, width));
            dc.DrawRun(100, y, width, sample.text, sample.rightToLeft, 100);
            y += 3 * kPixels;
        }
    }
    std::string text = test::PdfText(path);
    // pdftotext marks right-to-left text with embedding controls.
    for (const char* mark : {"\u202B", "\u202C", "\u202A"}) {
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
            text.erase(at, std::string(mark).size());
        }
    }
    for (const Sample& sample : kSamples) {
        const QString expected = ToQString(sample.text);
        EXPECT_NE(text.find(expected.toStdString()), std::string::npos) << sample.name << " in:\n" << text;
    }
}

TEST_F(ShapedRunTest, ACharacterNoFontHasIsShownByItsLabelAndNamedOnce)
{
    // A private-use character no installed font has, and no other test uses:
    // the message comes once per process.
    constexpr char32_t kPrivate = 0xE123;
    ASSERT_FALSE(FontFallback::Covered(0xE124)) << "the set-up brings no font for the private-use area";
    QImage image = Blank();
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    dc.SelectFont(dc.MakeFont({"Arial", kPixels}));
    int label = 0;
    ASSERT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, U"\u27E8U+E123\u27E9", false, label));

    testing::internal::CaptureStderr();
    int width = 0;
    ASSERT_TRUE(dc.GetLayoutCharWidths({"Arial", kPixels}, std::u32string(1, kPrivate), std::span<int>(&width, 1)));
    int shaped = 0;
    ASSERT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, U"a\uE123", false, shaped));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(width, label, 2) << "measured as the label it is drawn as";
    int a = 0;
    ASSERT_TRUE(dc.GetLayoutRunWidth({"Arial", kPixels}, U"a", false, a));
    EXPECT_NEAR(shaped, a + label, 2) << "a shaped run shows the label too";
    EXPECT_EQ(told, "Keine installierte Schrift enthält das Zeichen U+E123; es wird als „⟨U+E123⟩“ gezeigt.\n");

    // Drawn, the label leaves ink where a box would be one glyph wide.
    const int xs[] = {20};
    dc.PlaceChars(20, std::u32string(1, kPrivate), xs);
    dc.FlushText();
    painter.end();
    const QRect ink = InkBounds(image);
    EXPECT_GT(ink.width(), label * 3 / 4);
}

} // namespace
} // namespace orvex
