/*
 * Measures and paints one list header. Its methods turn the caption into code points, load
 * character widths for the same layout font and leave the text arithmetic to CellTextLayout, so a
 * height measured earlier fits the lines painted later. Sizes and line positions are worked out in
 * layout units, padding included, and painting converts them to device units at the end. Sums run
 * in long long and are clamped on the way out.
 */
#include "list/elements/ListHeader.h"

#include "list/elements/CellTextLayout.h"
#include "list/elements/FontCache.h"
#include "list/elements/InnerRect.h"
#include "list/settings/Papersettings.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

namespace orvex {

namespace {

constexpr Color kSortMarkColor = MakeColor(255, 0, 0);

/// The caption's font at its em height in layout units, as the header is
/// measured.
FontSpec LayoutFontOf(const ListHeader& header)
{
    return FontCache::SpecFor(header.fontName, header.fontSize, header.fontStyle);
}

} // namespace

bool ListHeader::CaptionWidths(DeviceContext& dc, std::uint32_t& natural, std::uint32_t& floor) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    // Both results are set before the early returns: a hidden or empty header, or one whose widths
    // fail to load, reports its padding alone.
    natural = floor = ClampToUnsigned(horizontal);
    if (!visible || text.empty()) {
        return true;
    }
    const std::u32string caption = CellTextLayout::CodePoints(text);
    CharWidthTable widths;
    if (!widths.Load(dc, LayoutFontOf(*this), caption)) {
        return false;
    }
    natural = ClampToUnsigned(horizontal + CellTextLayout::NaturalWidth(caption, widths));
    floor = ClampToUnsigned(horizontal + CellTextLayout::WidestCaptionWord(caption, widths, hyphenation));
    return true;
}

// Hidden headers give nullopt, which differs from a height of 0. requiredWidth is only ever
// raised, so one variable can gather the maximum over several headers.
std::optional<std::int32_t> ListHeader::MeasureHeight(DeviceContext& dc, std::uint32_t& requiredWidth) const
{
    if (!visible) {
        return std::nullopt;
    }
    // A fixed height is returned as it stands, with no limits applied and requiredWidth untouched.
    if (!heightDynamic) {
        return height;
    }

    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    const long long vertical = static_cast<long long>(border[1]) + border[3];
    // Padding that takes half the width or more leaves no room for a
    // caption: such a header is drawn without height.
    const bool tooNarrow = horizontal * 2 >= width;

    if (text.empty()) {
        requiredWidth = std::max(requiredWidth, ClampToUnsigned(horizontal));
        return tooNarrow ? 0 : ClampToInt(vertical + minHeight);
    }

    // The stored height stands in when the character widths cannot be loaded; it still passes
    // through the limits below.
    std::int32_t measured = height;
    const std::u32string caption = CellTextLayout::CodePoints(text);
    CharWidthTable widths;
    if (widths.Load(dc, LayoutFontOf(*this), caption)) {
        const std::vector<std::u32string> lines =
            CellTextLayout::BreakCaption(caption, ClampToInt(width - horizontal), wordbreak, widths, hyphenation);
        long long w = 0;
        for (const std::u32string& line : lines) {
            w = std::max<long long>(w, widths.Width(line));
        }
        const long long h = static_cast<long long>(dc.GetLayoutFontMetrics(LayoutFontOf(*this)).height) *
                            static_cast<long long>(lines.size());
        // The padding belongs to the width the caption needs, so the
        // comparison takes it in as well.
        requiredWidth = std::max(requiredWidth, ClampToUnsigned(horizontal + w));
        measured = ClampToInt(vertical + h);
        // Tested only after requiredWidth was raised, so a header without height still reports the
        // width its caption needs.
        if (tooNarrow) {
            return 0;
        }
    }
    // maxHeight is applied last and wins over minHeight. Three lines of 40 with padding 10 measure
    // 130; a minHeight of 150 lifts that to 150, and a maxHeight of 100 cuts it to 100.
    return std::min(std::max(measured, minHeight), maxHeight);
}

bool ListHeader::Draw(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, int left, int top,
                      int right, int bottom, int sortMark) const
{
    if (!visible) {
        return true;
    }
    const bool printing = dc.IsPrinting();
    // Paper shows no header backgrounds.
    const Color background = printing ? kColorWhite : bkColor;

    const Rect device = settings.RectToDevice(left, top, right, bottom);
    FontPtr font = fonts.GetFont(dc, fontName, fontSize, fontStyle, settings);
    // Without a font, background and caption are left out, but the sort mark is still drawn and
    // the result is true.
    if (font) {
        if (device.top > device.bottom) {
            return false;
        }
        // White is not filled, so whatever lies beneath the header stays.
        if (background != kColorWhite) {
            dc.FillSolidRect(device, background);
        }
        ScopedTextStyle style(dc, fgColor, BackgroundMode::Transparent);
        const Rect inner = settings.RectToDevice(InnerRect(Rect{left, top, right, bottom}, border));
        // Padding larger than the header turns the inner rectangle over; the background has been
        // painted by then.
        if (inner.bottom < inner.top) {
            return false;
        }
        // The caption breaks where its measuring broke it, in layout units,
        // and each line goes out on its own: the device's own metrics never
        // wrap it once more.
        const std::u32string caption = CellTextLayout::CodePoints(text);
        CharWidthTable widths;
        if (widths.Load(dc, LayoutFontOf(*this), caption)) {
            const long long horizontal = static_cast<long long>(border[0]) + border[2];
            // The breaks match those of MeasureHeight only while right - left equals the width it
            // measured with.
            const std::vector<std::u32string> lines = CellTextLayout::BreakCaption(
                caption, ClampToInt(static_cast<long long>(right) - left - horizontal), wordbreak, widths,
                hyphenation);
            const int lineHeight = dc.GetLayoutFontMetrics(LayoutFontOf(*this)).height;
            ScopedFont selected(dc, font);
            const Rect inside = InnerRect(Rect{left, top, right, bottom}, border);
            for (std::size_t n = 0; n < lines.size(); ++n) {
                // Each top is computed from the layout line height and then converted, so rounding
                // does not add up from line to line: with inside.top 10 and height 40, the third
                // line starts at 90.
                const int lineTop = ClampToInt(inside.top + static_cast<long long>(lineHeight) * static_cast<long long>(n));
                Rect line = settings.RectToDevice(inside.left, lineTop, inside.right, inside.bottom);
                // Later lines start lower still, so the first one without room ends the loop.
                if (line.IsEmpty()) {
                    break;
                }
                dc.DrawFormattedText(EncodeUtf8(lines[n]), line, FormattedTextFlags(fontStyle, false));
            }
        }
    }

    if (printing || (sortMark != 1 && sortMark != 2)) {
        return true;
    }
    const int r = device.right;
    const int t = device.top;
    std::array<Point, 3> corners;
    // The offsets are device units, so the mark is not scaled by the settings. With r = 100 and t
    // = 20, mark 1 has corners (95,20), (100,20), (97,25) and points down; mark 2 points up.
    if (sortMark == 1) {
        corners = {Point{r - 5, t}, Point{r, t}, Point{r - 3, t + 5}};
    } else {
        corners = {Point{r - 5, t + 5}, Point{r, t + 5}, Point{r - 3, t}};
    }
    ScopedBrush brush(dc, Brush::Solid(kSortMarkColor));
    dc.Polygon(corners);
    return true;
}

} // namespace orvex
