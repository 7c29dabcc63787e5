#pragma once

#include "platform/DeviceContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QTransform>

#include <array>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>

namespace orvex {

/// The device context over a QPainter, whatever it paints on: a QImage, a
/// widget, a QPdfWriter or a QPrinter. Pixels are the painter's device
/// pixels; font em heights are set as pixel sizes and every metric comes
/// from QFontMetricsF for the painter's device, so measuring and drawing
/// agree on screen, in PDF files and on paper.
///
/// The painter's state is saved when the context is made and put back when
/// it is destroyed; its transformation at that moment is the base onto which
/// the window and viewport origins are added. Pens are aliased with flat
/// ends: a one-pixel line from (x0, y) to (x1, y) covers x0 .. x1 - 1.
class QtDeviceContext : public DeviceContext {
public:
    /// `painter` must be active and outlive the context. `printing` marks
    /// output that goes to paper or a print file.
    explicit QtDeviceContext(QPainter& painter, bool printing = false);
    ~QtDeviceContext() override;
    QtDeviceContext(const QtDeviceContext&) = delete;
    QtDeviceContext& operator=(const QtDeviceContext&) = delete;

    /// The Qt font a font fontSpec stands for (face through fontconfig, so
    /// "Arial" resolves to a face with its metrics).
    static QFont ToQFont(const FontSpec& fontSpec);
    /// The advance of `cp`, which the face of `fontSpec` lacks, in the face
    /// of the font fallback that draws it (or of its label when no font has
    /// it), at the em height of `fontSpec`.
    static int FallbackWidth(const FontSpec& fontSpec, char32_t cp);

    Point WindowOrigin() const override { return windowOrigin_; }
    Point SetWindowOrigin(Point origin) override;
    Point ViewportOrigin() const override { return viewportOrigin_; }
    Point SetViewportOrigin(Point origin) override;
    void SetClipRect(const Rect& deviceRect) override;
    void RemoveClip() override;
    std::optional<Rect> ClipRect() const override { return clip_; }
    bool IsPrinting() const override { return printing_; }

    FontPtr MakeFont(const FontSpec& fontSpec) override;
    FontPtr SelectFont(FontPtr font) override;
    FontPtr SelectedFont() const override { return font_; }
    bool GetCharWidths(std::u32string_view codePoints, std::span<int> widths) override;
    FontMetrics GetFontMetrics() override;
    bool GetLayoutCharWidths(const FontSpec& fontSpec, std::u32string_view codePoints,
                             std::span<int> widths) override;
    FontMetrics GetLayoutFontMetrics(const FontSpec& fontSpec) override;
    Color SetTextColor(Color color) override;
    Color TextColor() const override { return textColor_; }
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
    Color SetBackgroundColor(Color color) override;
    void DrawString(int x, int y, std::string_view text) override;
    void PlaceChars(int y, std::u32string_view text, std::span<const int> xPositions) override;
    /// Shaped with HarfBuzz in the fonts the font fallback gives (RunShaper).
    bool GetLayoutRunWidth(const FontSpec& fontSpec, std::u32string_view run, bool rightToLeft,
                           int& width) override;
    /// On a printing context, the run's glyphs come from copies of their
    /// faces that map to no character (GlyphOnlyFace), and its characters
    /// are drawn in their plain forms without ink over textX .. textX +
    /// width, in their order from the side the run begins: a PDF's text
    /// layer then gives the run back as it was written, not as its glyphs.
    void DrawRun(int x, int y, int width, std::u32string_view run, bool rightToLeft, int textX) override;
    int DrawFormattedText(std::string_view text, const Rect& rect, unsigned flags) override;
    Rect MeasureFormattedText(std::string_view text, const Rect& rect, unsigned flags) override;

    Pen SelectPen(const Pen& pen) override;
    Pen SelectedPen() const override { return pen_; }
    Brush SelectBrush(const Brush& brush) override;
    Brush SelectedBrush() const override { return brush_; }
    Point MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Rectangle(const Rect& rect) override;
    void Polygon(std::span<const Point> points) override;

    ImagePtr DecodeImageFile(const std::string& path) override;
    void DrawImage(const DecodedImage& image, const Rect& rect) override;

    /// On a printing context, collects the characters placed by consecutive
    /// PlaceChars calls in one face and colour into one glyph run, drawn
    /// when anything else is drawn, the origins change, FlushText is called
    /// or the context is destroyed. A cell whose ink lies inside both its
    /// own clip and the clip the painter holds is drawn without a clip of
    /// its own: the same pixels, without a clip path per cell in a PDF.
    /// Off by default: whoever starts a new page or paints on the painter
    /// itself while the context lives must call FlushText first.
    void SetCollectText(bool on);
    /// Draws the characters collected so far.
    void FlushText();

private:
    /// A font as Qt realises it on this device, with the advance widths
    /// asked for so far.
    struct RealisedFont {
        FontSpec fontSpec;
        QFont font;
        QFontMetricsF metrics;
        /// metrics.ascent() and descent(), asked once: Qt takes its font
        /// database's lock on every question to the metrics, which threads
        /// drawing at once would queue for.
        qreal ascent = 0;
        qreal descent = 0;
        std::unordered_map<char32_t, int> widths;      ///< from 256 up
        std::array<int, 256> lowWidths{};              ///< -1: not asked yet
        QRawFont raw;                                  ///< the face file behind `font`
        std::unordered_map<char32_t, quint32> glyphs;  ///< 0: not in that face
        std::unordered_map<quint32, QRectF> inks;      ///< glyph bounds at the baseline origin
        quint64 id = 0;                                ///< unique within the context
    };
    /// Characters collected for one glyph run, at device positions.
    struct CollectedText {
        quint64 fontId = 0;
        QRawFont raw;
        Color color = kColorBlack;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    QRectF GlyphInk(quint32 glyph);
    bool InkInside(const QRectF& deviceInk, const std::optional<Rect>& clip) const;
    bool TryCollect(int y, std::u32string_view text, std::span<const int> xPositions);
    quint32 GlyphIndex(char32_t cp);
    QRawFont SizedFace(const QRawFont& face, qreal pixelSize);
    const QImage& ImageFor(const DecodedImage& image);
    RealisedFont& Realise(const FontSpec& fontSpec);

    void ApplyTransform();
    void ApplyClip();
    void ApplyFont();
    void UsePen();
    void UseBrush();
    void UseTextPen();

    QPainter& painter_;
    bool printing_;
    QTransform base_;
    Point windowOrigin_;
    Point viewportOrigin_;
    std::optional<Rect> clip_;
    std::optional<Rect> paintedClip_; ///< the clip the painter holds
    FontPtr font_;
    RealisedFont* realised_ = nullptr; ///< of font_, in fonts_
    std::list<RealisedFont> fonts_;    ///< most recently used first
    std::list<QImage> images_;         ///< drawn images, most recently used first
    std::map<std::pair<const void*, qreal>, QRawFont> sizedFaces_; ///< faces of shaped runs at the sizes drawn
    quint64 nextFontId_ = 1;
    quint64 painterFontId_ = 0; ///< of the font the painter holds; 0: none of ours
    bool collectText_ = false;
    CollectedText collected_;
    Color textColor_ = kColorBlack;
    Color backgroundColor_ = kColorWhite;
    BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
    Pen pen_;
    Brush brush_;
    Point position_;
};

} // namespace orvex
