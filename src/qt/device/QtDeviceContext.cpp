#include "qt/device/QtDeviceContext.h"

#include "qt/device/GlyphOnlyFace.h"
#include "qt/device/QtImageDecoder.h"
#include "qt/device/RunShaper.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace orvex {

namespace {

QColor ToQColor(Color c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString CodePointString(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

int QtTextFlags(unsigned flags)
{
    int qt = Qt::AlignTop;
    if (flags & kTextCenter) {
        qt |= Qt::AlignHCenter;
    } else if (flags & kTextRight) {
        qt |= Qt::AlignRight;
    } else {
        qt |= Qt::AlignLeft;
    }
    if (flags & kTextWordBreak) {
        qt |= Qt::TextWordWrap;
    }
    if (!(flags & kTextNoPrefix)) {
        qt |= Qt::TextShowMnemonic;
    }
    return qt;
}

// Qt breaks lines at "\n" but would show a "\r" before it.
QString FormattedText(std::string_view text)
{
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

QtDeviceContext::QtDeviceContext(QPainter& painter, bool printing)
    : painter_(painter), printing_(printing)
{
    painter_.save();
    base_ = painter_.worldTransform();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setClipping(false);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setBackground(ToQColor(backgroundColor_));
}

QtDeviceContext::~QtDeviceContext()
{
    FlushText();
    painter_.restore();
}

QFont QtDeviceContext::ToQFont(const FontSpec& fontSpec)
{
    QFont font(QString::fromStdString(fontSpec.face));
    // Qt knows no font of no height; a font that shrinks away at a small
    // zoom stays one pixel high rather than jumping to a default size.
    font.setPixelSize(std::max(1, fontSpec.height));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(fontSpec.weight, 1, 1000)));
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    // Characters are placed one by one at their advance widths; kerning in
    // the other text calls would make the two disagree.
    font.setKerning(false);
    return font;
}

void QtDeviceContext::ApplyTransform()
{
    const int dx = viewportOrigin_.x - windowOrigin_.x;
    const int dy = viewportOrigin_.y - windowOrigin_.y;
    painter_.setWorldTransform(QTransform::fromTranslate(dx, dy) * base_);
}

Point QtDeviceContext::SetWindowOrigin(Point origin)
{
    FlushText();
    const Point previous = std::exchange(windowOrigin_, origin);
    ApplyTransform();
    return previous;
}

Point QtDeviceContext::SetViewportOrigin(Point origin)
{
    FlushText();
    const Point previous = std::exchange(viewportOrigin_, origin);
    ApplyTransform();
    return previous;
}

void QtDeviceContext::SetClipRect(const Rect& deviceRect)
{
    clip_ = deviceRect;
}

void QtDeviceContext::RemoveClip()
{
    clip_.reset();
}

void QtDeviceContext::ApplyClip()
{
    // Clips change far more often than anything is drawn under them: every
    // cell sets its own and puts the band's back. A PDF writer writes out
    // every clip it is given, so the painter gets a clip only when something
    // is drawn, and only when it differs from the one it holds.
    if (clip_ == paintedClip_) {
        return;
    }
    FlushText();
    paintedClip_ = clip_;
    if (!clip_) {
        painter_.setClipping(false);
        return;
    }
    // Clip rectangles are device coordinates: set them with the origins out
    // of the way. Qt keeps a clip where it was set when the transformation
    // changes afterwards, as a clip region does.
    const Rect& r = *clip_;
    const QRect device(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    if (base_.type() <= QTransform::TxTranslate && base_.dx() == std::trunc(base_.dx()) &&
        base_.dy() == std::trunc(base_.dy())) {
        // Only whole-pixel shifts lie between the device and the origins:
        // the same rectangle shifted back lands on the same device pixels,
        // without two changes of the transformation around it.
        const int dx = viewportOrigin_.x - windowOrigin_.x;
        const int dy = viewportOrigin_.y - windowOrigin_.y;
        painter_.setClipRect(device.translated(-dx, -dy), Qt::ReplaceClip);
        return;
    }
    painter_.setWorldTransform(base_);
    painter_.setClipRect(device, Qt::ReplaceClip);
    ApplyTransform();
}

void QtDeviceContext::ApplyFont()
{
    if (realised_->id != painterFontId_) {
        painter_.setFont(realised_->font);
        painterFontId_ = realised_->id;
    }
}

FontPtr QtDeviceContext::MakeFont(const FontSpec& fontSpec)
{
    return std::make_shared<DeviceFont>(fontSpec);
}

QtDeviceContext::RealisedFont& QtDeviceContext::Realise(const FontSpec& fontSpec)
{
    // Drawing switches between a handful of fonts (columns, headers,
    // elements) and selects them again for every cell; realising a font and
    // measuring its characters once per context keeps that cheap.
    constexpr std::size_t kKept = 16;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->fontSpec == fontSpec) {
            fonts_.splice(fonts_.begin(), fonts_, it);
            return fonts_.front();
        }
    }
    if (fonts_.size() >= kKept) {
        fonts_.pop_back();
    }
    QFont font = ToQFont(fontSpec);
    const QFontMetricsF metrics(font, painter_.device());
    fonts_.push_front(RealisedFont{fontSpec, font, metrics, metrics.ascent(), metrics.descent(), {}, {},
                                   QRawFont::fromFont(font), {}, {}, nextFontId_++});
    fonts_.front().lowWidths.fill(-1);
    return fonts_.front();
}

FontPtr QtDeviceContext::SelectFont(FontPtr font)
{
    FontPtr previous = std::exchange(font_, std::move(font));
    if (font_) {
        // The painter gets the font when text is drawn with it: measuring
        // selects a font for every cell, and setting a painter's font is
        // not cheap.
        realised_ = &Realise(font_->Spec());
    } else {
        realised_ = nullptr;
    }
    return previous;
}

bool QtDeviceContext::GetCharWidths(std::u32string_view codePoints, std::span<int> widths)
{
    if (!realised_ || widths.size() < codePoints.size()) {
        return false;
    }
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t cp = codePoints[i];
        if (cp < 256) {
            int& width = realised_->lowWidths[cp];
            if (width < 0) {
                width = static_cast<int>(std::lround(realised_->metrics.horizontalAdvance(CodePointString(cp))));
            }
            widths[i] = width;
            continue;
        }
        auto [it, added] = realised_->widths.try_emplace(codePoints[i], 0);
        if (added) {
            it->second = GlyphIndex(cp) != 0
                             ? static_cast<int>(std::lround(realised_->metrics.horizontalAdvance(CodePointString(cp))))
                             : FallbackWidth(realised_->fontSpec, cp);
        }
        widths[i] = it->second;
    }
    return true;
}

namespace {

/// Unhinted metrics of one font at its em height, the same for every
/// device: the screen at any zoom, a PDF file and a printer measure a list
/// alike, so the lines and pages they show are the same.
struct LayoutFont {
    FontSpec fontSpec;
    QFontMetricsF metrics;
    FontMetrics vertical; ///< from `metrics`, asked once (see RealisedFont::ascent)
    std::array<int, 256> lowWidths;
    std::unordered_map<char32_t, int> widths;
};

/// The layout fonts of the calling thread. Every thread measures with font
/// objects of its own: Qt's font engines belong to the thread that made
/// them, and metrics shared between threads would be made again for each
/// thread whenever another one used them last, under a lock the threads
/// would queue for. A thread's fonts go with the thread, except those of
/// the application's thread, which are never destroyed: Qt's font objects
/// must not go after the application object that the commands destroy
/// before the process ends.
std::list<LayoutFont>& ThreadLayoutFonts()
{
    thread_local std::unique_ptr<std::list<LayoutFont>> owned;
    thread_local std::list<LayoutFont>* fonts = nullptr;
    if (!fonts) {
        const QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() == application->thread()) {
            fonts = new std::list<LayoutFont>;
        } else {
            owned = std::make_unique<std::list<LayoutFont>>();
            fonts = owned.get();
        }
    }
    return *fonts;
}

LayoutFont& LayoutFontFor(const FontSpec& fontSpec)
{
    // Few fonts (one per column, header and element style) are ever asked
    // for; a thread keeps every one of them.
    std::list<LayoutFont>& fonts = ThreadLayoutFonts();
    for (LayoutFont& known : fonts) {
        if (known.fontSpec == fontSpec) {
            return known;
        }
    }
    QFont font = QtDeviceContext::ToQFont(fontSpec);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const int ascent = static_cast<int>(std::lround(metrics.ascent()));
    const int descent = static_cast<int>(std::lround(metrics.descent()));
    fonts.push_front(LayoutFont{fontSpec, metrics, FontMetrics{ascent + descent, ascent, descent}, {}, {}});
    fonts.front().lowWidths.fill(-1);
    return fonts.front();
}

} // namespace

bool QtDeviceContext::GetLayoutCharWidths(const FontSpec& fontSpec, std::u32string_view codePoints,
                                          std::span<int> widths)
{
    if (widths.size() < codePoints.size()) {
        return false;
    }
    LayoutFont& font = LayoutFontFor(fontSpec);
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t cp = codePoints[i];
        int* width = nullptr;
        if (cp < 256) {
            width = &font.lowWidths[cp];
        } else {
            auto [it, added] = font.widths.try_emplace(cp, -1);
            width = &it->second;
        }
        if (*width < 0) {
            // Qt's metrics would measure a character the face lacks in a
            // fallback face of Qt's own choosing, not the one that draws it.
            *width = cp < 256 || RunShaper::FaceHas(fontSpec, cp)
                         ? static_cast<int>(std::lround(font.metrics.horizontalAdvance(CodePointString(cp))))
                         : QtDeviceContext::FallbackWidth(fontSpec, cp);
        }
        widths[i] = *width;
    }
    return true;
}

FontMetrics QtDeviceContext::GetLayoutFontMetrics(const FontSpec& fontSpec)
{
    return LayoutFontFor(fontSpec).vertical;
}

FontMetrics QtDeviceContext::GetFontMetrics()
{
    if (!realised_) {
        return {};
    }
    const int ascent = static_cast<int>(std::lround(realised_->ascent));
    const int descent = static_cast<int>(std::lround(realised_->descent));
    return {ascent + descent, ascent, descent};
}

Color QtDeviceContext::SetTextColor(Color color)
{
    return std::exchange(textColor_, color);
}

BackgroundMode QtDeviceContext::SetBackgroundMode(BackgroundMode mode)
{
    painter_.setBackgroundMode(mode == BackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    return std::exchange(backgroundMode_, mode);
}

Color QtDeviceContext::SetBackgroundColor(Color color)
{
    painter_.setBackground(ToQColor(color));
    return std::exchange(backgroundColor_, color);
}

void QtDeviceContext::UseTextPen()
{
    painter_.setPen(QPen(ToQColor(textColor_)));
}

void QtDeviceContext::DrawString(int x, int y, std::string_view text)
{
    if (!realised_ || text.empty()) {
        return;
    }
    FlushText();
    ApplyClip();
    ApplyFont();
    UseTextPen();
    painter_.drawText(QPointF(x, y + realised_->ascent), ToQString(text));
}

quint32 QtDeviceContext::GlyphIndex(char32_t cp)
{
    auto [it, added] = realised_->glyphs.try_emplace(cp, 0);
    if (added && realised_->raw.isValid() && realised_->raw.supportsCharacter(static_cast<uint>(cp))) {
        const QList<quint32> indexes = realised_->raw.glyphIndexesForString(CodePointString(cp));
        if (indexes.size() == 1) {
            it->second = indexes.front();
        }
    }
    return it->second;
}

QRectF QtDeviceContext::GlyphInk(quint32 glyph)
{
    auto [it, added] = realised_->inks.try_emplace(glyph);
    if (added) {
        it->second = realised_->raw.boundingRect(glyph);
    }
    return it->second;
}

bool QtDeviceContext::InkInside(const QRectF& deviceInk, const std::optional<Rect>& clip) const
{
    if (!clip || deviceInk.isNull()) {
        return true;
    }
    // A pixel of margin all round: what a clip would cut off is then
    // certainly nothing.
    return deviceInk.left() - 1 >= clip->left && deviceInk.right() + 1 <= clip->right &&
           deviceInk.top() - 1 >= clip->top && deviceInk.bottom() + 1 <= clip->bottom;
}

void QtDeviceContext::SetCollectText(bool on)
{
    if (!on) {
        FlushText();
    }
    collectText_ = on;
}

void QtDeviceContext::FlushText()
{
    if (collected_.indexes.isEmpty()) {
        return;
    }
    // Positions are device pixels: draw them with the origins out of the way.
    // The painter holds the clip they were collected under.
    painter_.setPen(QPen(ToQColor(collected_.color)));
    painter_.setWorldTransform(base_);
    const qreal originX = collected_.positions.front().x();
    for (QPointF& p : collected_.positions) {
        p.rx() -= originX;
    }
    QGlyphRun run;
    run.setRawFont(collected_.raw);
    run.setGlyphIndexes(collected_.indexes);
    run.setPositions(collected_.positions);
    painter_.drawGlyphRun(QPointF(originX, 0), run);
    ApplyTransform();
    collected_.indexes.clear();
    collected_.positions.clear();
}

bool QtDeviceContext::TryCollect(int y, std::u32string_view text, std::span<const int> xPositions)
{
    if (!collectText_ || !printing_ || backgroundMode_ != BackgroundMode::Transparent || !realised_->raw.isValid() ||
        realised_->font.underline() || realised_->font.strikeOut()) {
        return false;
    }
    const std::size_t n = std::min(text.size(), xPositions.size());
    const int dx = viewportOrigin_.x - windowOrigin_.x;
    const int dy = viewportOrigin_.y - windowOrigin_.y;
    const qreal baseline = y + realised_->ascent + dy;
    QRectF ink;
    const qsizetype first = collected_.indexes.size();
    const bool sameRun = first == 0 || (collected_.fontId == realised_->id && collected_.color == textColor_);
    std::vector<std::pair<quint32, QPointF>> glyphs;
    glyphs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const quint32 glyph = GlyphIndex(text[i]);
        if (glyph == 0) {
            return false; // a fallback face draws it: the ordinary way
        }
        const QPointF at(xPositions[i] + dx, baseline);
        ink |= GlyphInk(glyph).translated(at);
        glyphs.emplace_back(glyph, at);
    }
    if (clip_ != paintedClip_ && !(InkInside(ink, clip_) && InkInside(ink, paintedClip_))) {
        // The clip matters for these characters: it goes to the painter,
        // which draws what was collected under the old one first.
        ApplyClip();
    }
    if (!sameRun) {
        FlushText();
    }
    if (collected_.indexes.isEmpty()) {
        collected_.fontId = realised_->id;
        collected_.raw = realised_->raw;
        collected_.color = textColor_;
    }
    for (const auto& [glyph, at] : glyphs) {
        collected_.indexes.push_back(glyph);
        collected_.positions.push_back(at);
    }
    return true;
}

void QtDeviceContext::PlaceChars(int y, std::u32string_view text, std::span<const int> xPositions)
{
    if (!realised_) {
        return;
    }
    if (TryCollect(y, text, xPositions)) {
        return;
    }
    FlushText();
    ApplyClip();
    ApplyFont();
    UseTextPen();
    const qreal baseline = y + realised_->ascent;
    const std::size_t n = std::min(text.size(), xPositions.size());
    // Characters of the face itself go out as one glyph run; the rest (which
    // need a fallback face) and text on an opaque background, which a glyph
    // run does not paint, one by one.
    const bool runs = backgroundMode_ == BackgroundMode::Transparent && realised_->raw.isValid();
    QList<quint32> indexes;
    QList<QPointF> positions;
    // Characters the face lacks come from the faces of the font fallback
    // (a character no font has as its label), the glyphs of each face as a
    // run of their own: the same faces that measured them.
    struct FallbackRun {
        std::shared_ptr<const ShapedRun::Face> face;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<FallbackRun> fallbacks;
    const qreal pixels = std::max(1, realised_->fontSpec.height);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF at(xPositions[i], baseline);
        const quint32 glyph = runs ? GlyphIndex(text[i]) : 0;
        if (glyph != 0) {
            indexes.push_back(glyph);
            positions.push_back(at);
        } else if (runs) {
            const ShapedRun& shaped = RunShaper::Shape(realised_->fontSpec, std::u32string(1, text[i]), false);
            // A label fills its character's place up to the next one.
            const qreal scale = i + 1 < n && shaped.advance > 0 ? (xPositions[i + 1] - xPositions[i]) / shaped.advance
                                                                : pixels;
            for (const ShapedRun::Glyph& g : shaped.glyphs) {
                const auto& face = shaped.faces[static_cast<std::size_t>(g.face)];
                auto run = std::find_if(fallbacks.begin(), fallbacks.end(),
                                        [&](const FallbackRun& r) { return r.face == face; });
                if (run == fallbacks.end()) {
                    run = fallbacks.insert(fallbacks.end(), FallbackRun{face, {}, {}});
                }
                run->indexes.push_back(g.index);
                run->positions.push_back(QPointF(at.x() + g.x * scale, baseline - g.y * pixels));
            }
        } else {
            painter_.drawText(at, CodePointString(text[i]));
        }
    }
    for (FallbackRun& fallback : fallbacks) {
        QGlyphRun run;
        run.setRawFont(SizedFace(fallback.face->raw, pixels));
        run.setGlyphIndexes(fallback.indexes);
        run.setPositions(fallback.positions);
        painter_.drawGlyphRun(QPointF(0, 0), run);
    }
    if (!indexes.isEmpty()) {
        // Qt draws a run's underline and strike-out from the point the run
        // is drawn at: make that the first glyph's x.
        const qreal originX = positions.front().x();
        for (QPointF& p : positions) {
            p.rx() -= originX;
        }
        QGlyphRun run;
        run.setRawFont(realised_->raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        run.setUnderline(realised_->font.underline());
        run.setStrikeOut(realised_->font.strikeOut());
        painter_.drawGlyphRun(QPointF(originX, 0), run);
    }
}

int QtDeviceContext::FallbackWidth(const FontSpec& fontSpec, char32_t cp)
{
    const ShapedRun& shaped = RunShaper::Shape(fontSpec, std::u32string(1, cp), false);
    return static_cast<int>(std::lround(shaped.advance * std::max(1, fontSpec.height)));
}

bool QtDeviceContext::GetLayoutRunWidth(const FontSpec& fontSpec, std::u32string_view run, bool rightToLeft,
                                        int& width)
{
    const ShapedRun& shaped = RunShaper::Shape(fontSpec, run, rightToLeft);
    width = static_cast<int>(std::lround(shaped.advance * std::max(1, fontSpec.height)));
    return true;
}

QRawFont QtDeviceContext::SizedFace(const QRawFont& face, qreal pixelSize)
{
    constexpr std::size_t kKept = 64;
    if (sizedFaces_.size() >= kKept) {
        sizedFaces_.clear();
    }
    auto [it, added] = sizedFaces_.try_emplace({&face, pixelSize});
    if (added) {
        it->second = face;
        it->second.setPixelSize(pixelSize);
    }
    return it->second;
}

void QtDeviceContext::DrawRun(int x, int y, int width, std::u32string_view run, bool rightToLeft, int textX)
{
    if (!realised_ || run.empty()) {
        return;
    }
    const ShapedRun& shaped = RunShaper::Shape(realised_->fontSpec, run, rightToLeft);
    if (shaped.glyphs.empty()) {
        return;
    }
    FlushText();
    ApplyClip();
    UseTextPen();
    const qreal pixels = std::max(1, realised_->fontSpec.height);
    // The run fills the width the layout gave it: positions from shaping,
    // scaled along the line, heights at the font's size.
    const qreal scale = shaped.advance > 0 ? width / shaped.advance : pixels;
    const qreal baseline = y + realised_->ascent;
    const bool underline = realised_->font.underline();
    const bool strikeOut = realised_->font.strikeOut();
    for (int face = 0; face < static_cast<int>(shaped.faces.size()); ++face) {
        const ShapedRun::Face& source = *shaped.faces[static_cast<std::size_t>(face)];
        QRawFont raw = printing_ ? GlyphOnlyFace::For(source.font, source.raw, pixels) : QRawFont();
        if (!raw.isValid()) {
            raw = SizedFace(source.raw, pixels);
        }
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (const ShapedRun::Glyph& glyph : shaped.glyphs) {
            if (glyph.face == face) {
                indexes.push_back(glyph.index);
                positions.push_back(QPointF(glyph.x * scale, -glyph.y * pixels));
            }
        }
        if (indexes.isEmpty()) {
            continue;
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(raw);
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        painter_.drawGlyphRun(QPointF(x, baseline), glyphs);
    }
    if (underline || strikeOut) {
        // Once under the whole run, not once per face.
        const QFontMetricsF& metrics = realised_->metrics;
        const qreal thickness = std::max<qreal>(1, metrics.lineWidth());
        if (underline) {
            painter_.fillRect(QRectF(x, baseline + metrics.underlinePos(), width, thickness), ToQColor(textColor_));
        }
        if (strikeOut) {
            painter_.fillRect(QRectF(x, baseline - metrics.strikeOutPos(), width, thickness), ToQColor(textColor_));
        }
    }
    if (!printing_ || shaped.chars.empty()) {
        return;
    }
    // The text layer: every character in its plain form, one after the
    // other without gaps from the run's first side, squeezed or stretched
    // along the line to the run's width. A reader of the PDF finds the
    // characters in the order they were written, and a right-to-left run
    // as right-to-left text. What stands at the ends of a right-to-left run
    // without being right-to-left itself (a blank, the slash of a path)
    // stays on its side of it, in its order, a blank as a gap: a reader
    // takes the words of the layer's line from the left, but turns round
    // with the right-to-left letters what it finds beside them.
    const std::vector<ShapedRun::Char>& chars = shaped.chars;
    std::vector<std::size_t> order; // left to right
    order.reserve(chars.size());
    std::size_t lead = 0;
    std::size_t trail = chars.size();
    if (rightToLeft) {
        while (lead < trail && !chars[lead].rightToLeft) {
            order.push_back(lead++);
        }
        while (trail > lead && !chars[trail - 1].rightToLeft) {
            --trail;
        }
        for (std::size_t i = trail; i > lead; --i) {
            order.push_back(i - 1);
        }
        for (std::size_t i = trail; i < chars.size(); ++i) {
            order.push_back(i);
        }
    } else {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            order.push_back(i);
        }
    }
    double plain = 0;
    for (const ShapedRun::Char& c : chars) {
        plain += c.advance;
    }
    if (plain <= 0) {
        return;
    }
    const qreal stretch = width / (plain * pixels);
    painter_.save();
    painter_.setPen(QPen(QColor(0, 0, 0, 0)));
    painter_.translate(textX, baseline);
    painter_.scale(stretch, 1);
    for (int face = 0; face < static_cast<int>(shaped.faces.size()); ++face) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        double before = 0;
        for (std::size_t i : order) {
            const ShapedRun::Char& c = chars[i];
            if (c.face == face && c.index != 0 && !(rightToLeft && c.blank)) {
                indexes.push_back(c.index);
                positions.push_back(QPointF(before * pixels, 0));
            }
            before += c.advance;
        }
        if (indexes.isEmpty()) {
            continue;
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(SizedFace(shaped.faces[static_cast<std::size_t>(face)]->raw, pixels));
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        painter_.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    painter_.restore();
    // The painter's own state is what restore put back; the context's
    // clip and transformation stand as they were.
}

int QtDeviceContext::DrawFormattedText(std::string_view text, const Rect& rect, unsigned flags)
{
    if (!realised_) {
        return 0;
    }
    FlushText();
    ApplyClip();
    ApplyFont();
    UseTextPen();
    QRectF bounds;
    painter_.drawText(QRectF(rect.left, rect.top, rect.Width(), rect.Height()), QtTextFlags(flags),
                      FormattedText(text), &bounds);
    return static_cast<int>(std::ceil(bounds.height()));
}

Rect QtDeviceContext::MeasureFormattedText(std::string_view text, const Rect& rect, unsigned flags)
{
    if (!realised_) {
        return {rect.left, rect.top, rect.left, rect.top};
    }
    const QRectF bounds = realised_->metrics.boundingRect(QRectF(rect.left, rect.top, rect.Width(), rect.Height()),
                                                 QtTextFlags(flags), FormattedText(text));
    return {rect.left, rect.top, rect.left + static_cast<int>(std::ceil(bounds.width())),
            rect.top + static_cast<int>(std::ceil(bounds.height()))};
}

Pen QtDeviceContext::SelectPen(const Pen& pen)
{
    return std::exchange(pen_, pen);
}

Brush QtDeviceContext::SelectBrush(const Brush& brush)
{
    return std::exchange(brush_, brush);
}

void QtDeviceContext::UsePen()
{
    QPen pen(ToQColor(pen_.color));
    pen.setWidth(std::max(1, pen_.width));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void QtDeviceContext::UseBrush()
{
    painter_.setBrush(brush_.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush_.color)));
}

Point QtDeviceContext::MoveTo(Point p)
{
    return std::exchange(position_, p);
}

void QtDeviceContext::LineTo(Point p)
{
    FlushText();
    ApplyClip();
    UsePen();
    painter_.drawLine(QPoint(position_.x, position_.y), QPoint(p.x, p.y));
    position_ = p;
}

void QtDeviceContext::Rectangle(const Rect& rect)
{
    const int left = std::min(rect.left, rect.right);
    const int right = std::max(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom);
    const int bottom = std::max(rect.top, rect.bottom);
    if (right == left || bottom == top) {
        return;
    }
    FlushText();
    ApplyClip();
    if (!brush_.hollow) {
        painter_.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(brush_.color));
    }
    UsePen();
    painter_.setBrush(Qt::NoBrush);
    // The outline runs along the outermost pixels of the rectangle; a wider
    // pen grows around that path.
    painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtDeviceContext::Polygon(std::span<const Point> points)
{
    if (points.size() < 2) {
        return;
    }
    FlushText();
    ApplyClip();
    QPolygon polygon;
    for (const Point& p : points) {
        polygon << QPoint(p.x, p.y);
    }
    UsePen();
    UseBrush();
    painter_.drawPolygon(polygon);
}

ImagePtr QtDeviceContext::DecodeImageFile(const std::string& path)
{
    return DecodeImageFileWithQt(path);
}

const QImage& QtDeviceContext::ImageFor(const DecodedImage& image)
{
    // A PDF writer embeds an image once and refers to it again only when
    // the same QImage (its cache key) is drawn again; a new QImage for
    // every page would put the logo into the file once per page. Images are
    // recognised by their pixels, not by the address of their data, so a
    // decoded image freed and another decoded at the same place is never
    // mistaken for the old one.
    constexpr std::size_t kKept = 8;
    const std::size_t bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    for (auto it = images_.begin(); it != images_.end(); ++it) {
        if (it->width() == image.width && it->height() == image.height &&
            std::memcmp(it->constBits(), image.argb.data(), bytes) == 0) {
            images_.splice(images_.begin(), images_, it);
            return images_.front();
        }
    }
    if (images_.size() >= kKept) {
        images_.pop_back();
    }
    // A deep copy: the context may outlive the decoded image.
    const QImage view(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height,
                      image.width * 4, QImage::Format_ARGB32);
    images_.push_front(view.copy());
    return images_.front();
}

void QtDeviceContext::DrawImage(const DecodedImage& image, const Rect& rect)
{
    if (!image.valid || image.width <= 0 || image.height <= 0 ||
        image.argb.size() < static_cast<std::size_t>(image.width) * image.height || rect.IsEmpty()) {
        return;
    }
    FlushText();
    ApplyClip();
    painter_.drawImage(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ImageFor(image));
}

} // namespace orvex
