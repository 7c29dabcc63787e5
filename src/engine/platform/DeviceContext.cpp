#include "platform/DeviceContext.h"

#include <algorithm>
#include <mutex>

namespace orvex {

bool DeviceContext::GetLayoutCharWidths(const FontSpec& fontSpec, std::u32string_view codePoints,
                                        std::span<int> widths)
{
    FontPtr font = MakeFont(fontSpec);
    if (!font) {
        return false;
    }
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
    return {p.x - window.x + viewport.x, p.y - window.y + viewport.y};
}

Rect DeviceContext::LogicalToDevice(const Rect& r) const
{
    const Point topLeft = LogicalToDevice(Point{r.left, r.top});
    return r.Offset(topLeft.x - r.left, topLeft.y - r.top);
}

void DeviceContext::FillSolidRect(const Rect& rect, Color color)
{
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
    dc_.SetClipRect(intersect && previous_ ? deviceRect.Intersect(*previous_) : deviceRect);
}

ScopedClip::~ScopedClip()
{
    if (previous_) {
        dc_.SetClipRect(*previous_);
    } else {
        dc_.RemoveClip();
    }
}

namespace {

// The decoder is installed once at start-up and read while drawing; the lock
// only guards against a test installing its own while another thread reads.
std::mutex& DecoderMutex()
{
    static std::mutex mutex;
    return mutex;
}

ImageFileDecoder& InstalledDecoder()
{
    static ImageFileDecoder decoder;
    return decoder;
}

} // namespace

void SetImageFileDecoder(ImageFileDecoder decoder)
{
    std::lock_guard lock(DecoderMutex());
    InstalledDecoder() = std::move(decoder);
}

ImagePtr DecodeImageFile(const std::string& path)
{
    ImageFileDecoder decoder;
    {
        std::lock_guard lock(DecoderMutex());
        decoder = InstalledDecoder();
    }
    if (decoder) {
        if (ImagePtr image = decoder(path)) {
            return image;
        }
    }
    return std::make_shared<DecodedImage>();
}

} // namespace orvex
