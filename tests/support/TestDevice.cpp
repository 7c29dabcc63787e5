/*
 * Stands in for a real drawing surface by writing a log instead of pixels. Each drawing or
 * state-changing call goes through Log, which snapshots the state in force, and then adds its own
 * arguments; setters change the state only afterwards and return the old value. Text widths come
 * from configured tables, so positions can be worked out by hand. The queries rebuild characters,
 * text lines and segments from the log, so they cover what was drawn since the log was last
 * cleared.
 */
#include "support/TestDevice.h"

#include "platform/Geometry.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace orvex::test {

void TestDevice::AddImage(const std::string& path, int width, int height)
{
    images_[path] = {width, height};
}

int TestDevice::CharWidth(char32_t ch) const
{
    const auto it = widths_.find(ch);
    return it == widths_.end() ? defaultWidth_ : it->second;
}

int TestDevice::TextWidth(std::string_view text) const
{
    int width = 0;
    for (char32_t ch : DecodeUtf8(text)) {
        width += CharWidth(ch);
    }
    return width;
}

// Appends an entry with the current state and returns it for the caller to fill in. The reference
// points into calls_, so it is good only until the next Log call, which may move the entries.
TestDevice::Call& TestDevice::Log(Op op)
{
    Call& call = calls_.emplace_back();
    call.op = op;
    call.pen = pen_;
    call.brush = brush_;
    if (font_) {
        call.font = font_->Spec();
    }
    call.textColor = textColor_;
    call.backgroundMode = backgroundMode_;
    call.clip = clip_;
    call.windowOrigin = windowOrigin_;
    call.viewportOrigin = viewportOrigin_;
    return call;
}

std::vector<TestDevice::Call> TestDevice::CallsOf(Op op) const
{
    // The entries are copied, so the result outlives ClearLog and later calls.
    std::vector<Call> result;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(result),
                 [op](const Call& c) { return c.op == op; });
    return result;
}

int TestDevice::Count(Op op) const
{
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

std::vector<TestDevice::Glyph> TestDevice::Glyphs() const
{
    std::vector<Glyph> glyphs;
    for (const Call& call : calls_) {
        if (call.op != Op::DrawString && call.op != Op::PlaceChars && call.op != Op::DrawRun) {
            continue;
        }
        const std::u32string text = DecodeUtf8(call.text);
        int x = call.point.x;
        for (std::size_t i = 0; i < text.size(); ++i) {
            Glyph g;
            g.ch = text[i];
            // DrawString logs only its start, so its characters advance by CharWidth: "AB" at x 5
            // with width 10 gives 5 and 15. The widths are those set when Glyphs is called, not
            // when the text was drawn. The other two calls log one position per character, which
            // keeps this index in range.
            g.x = call.op == Op::DrawString ? x : call.positions[i];
            g.y = call.point.y;
            g.font = call.font.value_or(FontSpec{});
            g.color = call.textColor;
            g.clip = call.clip;
            glyphs.push_back(g);
            x += CharWidth(text[i]);
        }
    }
    return glyphs;
}

std::vector<std::string> TestDevice::GlyphLines() const
{
    // The map sorts by y, so the order in which lines were first drawn is kept separately.
    std::vector<int> order;
    std::map<int, std::vector<Glyph>> byY;
    for (const Glyph& g : Glyphs()) {
        if (!byY.contains(g.y)) {
            order.push_back(g.y);
        }
        byY[g.y].push_back(g);
    }
    std::vector<std::string> lines;
    for (int y : order) {
        auto& glyphs = byY[y];
        // A stable sort leaves characters at the same x in the order they were drawn.
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        std::u32string text;
        for (const Glyph& g : glyphs) {
            text.push_back(g.ch);
        }
        lines.push_back(EncodeUtf8(text));
    }
    return lines;
}

std::vector<TestDevice::Segment> TestDevice::Lines() const
{
    std::vector<Segment> segments;
    for (const Call& call : calls_) {
        if (call.op == Op::LineTo) {
            segments.push_back({call.from, call.point, call.pen, call.clip});
        }
    }
    return segments;
}

std::vector<TestDevice::Call> TestDevice::Rectangles() const
{
    return CallsOf(Op::Rectangle);
}

Point TestDevice::SetWindowOrigin(Point origin)
{
    // Logged before the exchange, so the entry's windowOrigin is still the old one while point
    // holds the new one.
    Log(Op::SetWindowOrigin).point = origin;
    return std::exchange(windowOrigin_, origin);
}

Point TestDevice::SetViewportOrigin(Point origin)
{
    Log(Op::SetViewportOrigin).point = origin;
    return std::exchange(viewportOrigin_, origin);
}

void TestDevice::SetClipRect(const Rect& deviceRect)
{
    Log(Op::SetClipRect).rect = deviceRect;
    clip_ = deviceRect;
}

void TestDevice::RemoveClip()
{
    Log(Op::RemoveClip);
    clip_.reset();
}

FontPtr TestDevice::MakeFont(const FontSpec& fontSpec)
{
    // The attempt is logged even when it is set to fail, and the requested font replaces the
    // selected one in the entry.
    Log(Op::MakeFont).font = fontSpec;
    if (fontFails_) {
        return nullptr;
    }
    return std::make_shared<DeviceFont>(fontSpec);
}

FontPtr TestDevice::SelectFont(FontPtr font)
{
    Call& call = Log(Op::SelectFont);
    // Overwrites the snapshot with the font given; selecting null leaves the entry without a font.
    // This must come before font is moved from below.
    call.font = font ? std::optional<FontSpec>(font->Spec()) : std::nullopt;
    return std::exchange(font_, std::move(font));
}

bool TestDevice::GetCharWidths(std::u32string_view codePoints, std::span<int> widths)
{
    Log(Op::GetCharWidths).text = EncodeUtf8(codePoints);
    // On failure nothing is written to widths, but the request is already in the log.
    if (widthsFail_ || !font_ || widths.size() < codePoints.size()) {
        return false;
    }
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        widths[i] = CharWidth(codePoints[i]);
    }
    return true;
}

int TestDevice::LineHeight() const
{
    // The sum is formed in 64 bits and then clamped, so extreme heights do not overflow. Without a
    // font a line has no height.
    return font_ ? ClampToInt(static_cast<long long>(font_->Spec().height) + leading_) : 0;
}

FontMetrics TestDevice::GetFontMetrics()
{
    Log(Op::GetFontMetrics);
    if (!font_) {
        return {};
    }
    // Leading counts towards the descent: em height 12 gives ascent 48 / 5 = 9, and with leading 2
    // the height is 14 and the descent 5.
    const int ascent = static_cast<int>(static_cast<long long>(font_->Spec().height) * 4 / 5);
    const int height = LineHeight();
    return {height, ascent, height - ascent};
}

Color TestDevice::SetTextColor(Color color)
{
    Log(Op::SetTextColor).color = color;
    return std::exchange(textColor_, color);
}

BackgroundMode TestDevice::SetBackgroundMode(BackgroundMode mode)
{
    // The entry shows the mode being replaced; the new one appears from the next logged call on.
    Log(Op::SetBackgroundMode);
    return std::exchange(backgroundMode_, mode);
}

Color TestDevice::SetBackgroundColor(Color color)
{
    Log(Op::SetBackgroundColor).color = color;
    return std::exchange(backgroundColor_, color);
}

void TestDevice::DrawString(int x, int y, std::string_view text)
{
    Call& call = Log(Op::DrawString);
    call.point = {x, y};
    call.text = std::string(text);
}

void TestDevice::PlaceChars(int y, std::u32string_view text, std::span<const int> xPositions)
{
    Call& call = Log(Op::PlaceChars);
    call.point = {xPositions.empty() ? 0 : xPositions.front(), y};
    call.text = EncodeUtf8(text);
    call.positions.assign(xPositions.begin(), xPositions.end());
    // Makes one position per character, as Glyphs needs: extra positions are cut and missing ones
    // repeat the last, so {5, 15} for three characters becomes 5, 15, 15.
    call.positions.resize(text.size(), call.positions.empty() ? 0 : call.positions.back());
}

bool TestDevice::GetLayoutRunWidth(const FontSpec&, std::u32string_view run, bool rightToLeft, int& width)
{
    Call& call = Log(Op::GetLayoutRunWidth);
    call.text = EncodeUtf8(run);
    call.rightToLeft = rightToLeft;
    // The same switch makes GetCharWidths fail; width is left untouched here.
    if (widthsFail_) {
        return false;
    }
    const auto it = runWidths_.find(call.text);
    width = it != runWidths_.end() ? it->second : TextWidth(call.text);
    return true;
}

void TestDevice::DrawRun(int x, int y, int width, std::u32string_view run, bool rightToLeft, int textX)
{
    Call& call = Log(Op::DrawRun);
    call.textX = textX;
    call.point = {x, y};
    call.text = EncodeUtf8(run);
    call.width = width;
    call.rightToLeft = rightToLeft;
    const int total = TextWidth(call.text);
    int before = 0;
    for (char32_t ch : run) {
        const int w = CharWidth(ch);
        // Counts from the left edge in unscaled widths, then scales to the run. Three characters
        // of width 10 drawn at x 100 over width 15 land at 100, 105, 110, or at 110, 105, 100 from
        // right to left. A total of 0 puts them all at x.
        const int start = rightToLeft ? total - before - w : before;
        call.positions.push_back(x + (total > 0 ? start * width / total : 0));
        before += w;
    }
}

namespace {

// "&x" shows x, "&&" shows one "&"; a lone "&" at the end disappears.
std::string StripPrefixes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            ++i;
            if (i >= text.size()) {
                break;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

std::vector<TestDevice::PlacedLine> TestDevice::Layout(std::string_view input, const Rect& rect,
                                                       unsigned flags) const
{
    const std::string text = (flags & kTextNoPrefix) ? std::string(input) : StripPrefixes(input);
    std::vector<std::string> paragraphs;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF is dropped; a lone CR stays in the text as a character with
        // a width.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n') {
            paragraphs.push_back(std::exchange(current, {}));
        } else {
            current.push_back(text[i]);
        }
    }
    // The rest is added even when empty, so an empty text gives one line and a text ending in a
    // line break gives an empty last line.
    paragraphs.push_back(current);

    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        if (!(flags & kTextWordBreak)) {
            lines.push_back(paragraph);
            continue;
        }
        // Greedy filling at blanks; a word that does not fit on a line of its
        // own is kept whole.
        std::vector<std::string> words;
        std::size_t pos = 0;
        for (;;) {
            // Neighbouring blanks produce empty words, so joining the words again restores every
            // blank within a line.
            const std::size_t end = paragraph.find(' ', pos);
            words.push_back(paragraph.substr(pos, end == std::string::npos ? end : end - pos));
            if (end == std::string::npos) {
                break;
            }
            pos = end + 1;
        }
        std::string line = words.front();
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::string candidate = line + " " + words[w];
            // A line that fits exactly stays whole. At width 10 per character and a rectangle 50
            // wide, "aa bb cc" gives "aa bb" (50) and "cc", because all three words need 80. The
            // blank at the break is lost.
            if (TextWidth(candidate) > rect.Width()) {
                lines.push_back(std::exchange(line, words[w]));
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }

    std::vector<PlacedLine> placed;
    int y = rect.top;
    for (const std::string& line : lines) {
        PlacedLine p;
        p.text = line;
        p.width = TextWidth(line);
        p.x = rect.left;
        // Centring wins when both flags are set. In a rectangle 45 wide, a line of 20 moves right
        // by 25 / 2 = 12; a line wider than the rectangle gets a negative shift and starts left of
        // it.
        if (flags & kTextCenter) {
            p.x += (rect.Width() - p.width) / 2;
        } else if (flags & kTextRight) {
            p.x += rect.Width() - p.width;
        }
        p.y = y;
        // With no font selected the line height is 0, so the lines share one y.
        y += LineHeight();
        placed.push_back(p);
    }
    return placed;
}

int TestDevice::DrawFormattedText(std::string_view text, const Rect& rect, unsigned flags)
{
    Call& call = Log(Op::DrawFormattedText);
    call.text = std::string(text);
    call.rect = rect;
    call.flags = flags;
    // Layout logs nothing, so call still refers to this entry.
    call.lines = Layout(text, rect, flags);
    return static_cast<int>(call.lines.size()) * LineHeight();
}

Rect TestDevice::MeasureFormattedText(std::string_view text, const Rect& rect, unsigned flags)
{
    Call& call = Log(Op::MeasureFormattedText);
    call.text = std::string(text);
    call.rect = rect;
    call.flags = flags;
    call.lines = Layout(text, rect, flags);
    int width = 0;
    for (const PlacedLine& line : call.lines) {
        width = std::max(width, line.width);
    }
    // The result starts at rect's left edge whatever the alignment and is as wide as the widest
    // line, which may be more than rect. Its height is the line count times the line height.
    return {rect.left, rect.top, rect.left + width,
            rect.top + static_cast<int>(call.lines.size()) * LineHeight()};
}

Pen TestDevice::SelectPen(const Pen& pen)
{
    Log(Op::SelectPen).pen = pen;
    return std::exchange(pen_, pen);
}

Brush TestDevice::SelectBrush(const Brush& brush)
{
    Log(Op::SelectBrush).brush = brush;
    return std::exchange(brush_, brush);
}

Point TestDevice::MoveTo(Point p)
{
    Log(Op::MoveTo).point = p;
    return std::exchange(position_, p);
}

void TestDevice::LineTo(Point p)
{
    Call& call = Log(Op::LineTo);
    // Keeps the start point in the entry, since Lines builds its segments from LineTo entries
    // alone. The end becomes the new position, so successive calls draw a connected path.
    call.from = position_;
    call.point = p;
    position_ = p;
}

void TestDevice::Rectangle(const Rect& rect)
{
    Log(Op::Rectangle).rect = rect;
}

void TestDevice::Polygon(std::span<const Point> points)
{
    Log(Op::Polygon).points.assign(points.begin(), points.end());
}

ImagePtr TestDevice::DecodeImageFile(const std::string& path)
{
    Log(Op::DecodeImageFile).text = path;
    // An unregistered path still yields an object, not null; only registered paths are marked
    // valid and get opaque black pixels.
    auto image = std::make_shared<DecodedImage>();
    const auto it = images_.find(path);
    if (it != images_.end()) {
        image->width = it->second.first;
        image->height = it->second.second;
        image->valid = true;
        image->argb.assign(static_cast<std::size_t>(image->width) * image->height, 0xFF000000u);
    }
    return image;
}

void TestDevice::DrawImage(const DecodedImage& image, const Rect& rect)
{
    Call& call = Log(Op::DrawImage);
    call.rect = rect;
    // Only the size is kept, so the log does not depend on the image's lifetime.
    call.imageWidth = image.width;
    call.imageHeight = image.height;
}

} // namespace orvex::test
