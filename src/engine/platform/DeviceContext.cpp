/*
 * Builds the shared drawing helpers on the device context's basic operations: measuring with a
 * temporary font, mapping logical to device coordinates, filling, lines and scoped clipping.
 * Helpers that change the font or clip put the earlier one back.
 */
#include "platform/DeviceContext.h"

#include <algorithm>

namespace orvex {

bool DeviceContext::GetLayoutCharWidths(const FontSpec& fontSpec, std::u32string_view codePoints,
                                        std::span<int> widths)
{
    FontPtr font = MakeFont(fontSpec);
    if (!font) {
        return false;
    }
    // The previous font is held here and reselected before returning, whether or not measuring
    // succeeded.
    FontPtr previous = SelectFont(std::move(font));
    const bool measured = GetCharWidths(codePoints, widths);
    SelectFont(std::move(previous));
    return measured;
}

FontMetrics DeviceContext::GetLayoutFontMetrics(const FontSpec& fontSpec)
{
    FontPtr font = MakeFont(fontSpec);
    if (!font) {
        return {};
    }
    FontPtr previous = SelectFont(std::move(font));
    const FontMetrics metrics = GetFontMetrics();
    SelectFont(std::move(previous));
    return metrics;
}

Point DeviceContext::LogicalToDevice(Point p) const
{
    const Point window = WindowOrigin();
    const Point viewport = ViewportOrigin();
    // With window origin 10 and viewport origin 5, a logical x of 30 becomes 25.
    return {p.x - window.x + viewport.x, p.y - window.y + viewport.y};
}

Rect DeviceContext::LogicalToDevice(const Rect& r) const
{
    const Point topLeft = LogicalToDevice(Point{r.left, r.top});
    return r.Offset(topLeft.x - r.left, topLeft.y - r.top);
}

void DeviceContext::FillSolidRect(const Rect& rect, Color color)
{
    // The pen takes the fill colour too, so the outline does not stand out.
    ScopedPen pen(*this, Pen{1, color});
    ScopedBrush brush(*this, Brush::Solid(color));
    Rectangle(rect);
}

void DeviceContext::Line(Point from, Point to)
{
    MoveTo(from);
    LineTo(to);
}

ScopedClip::ScopedClip(DeviceContext& dc, const Rect& deviceRect, bool intersect)
    : dc_(dc), previous_(dc.ClipRect())
{
    // Without an earlier clip there is nothing to intersect, so deviceRect applies alone.
    dc_.SetClipRect(intersect && previous_ ? deviceRect.Intersect(*previous_) : deviceRect);
}

// Nested clips must end in reverse order, as each restores what it found.
ScopedClip::~ScopedClip()
{
    if (previous_) {
        dc_.SetClipRect(*previous_);
    } else {
        dc_.RemoveClip();
    }
}

} // namespace orvex
