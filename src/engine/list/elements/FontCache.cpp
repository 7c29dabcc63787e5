#include "list/elements/FontCache.h"

#include "list/settings/Papersettings.h"

namespace orvex {

FontSpec FontCache::SpecFor(const std::string& face, int height, int style)
{
    FontSpec fontSpec;
    fontSpec.face = face;
    fontSpec.height = height;
    fontSpec.weight = (style & 0x01) ? kFontWeightBold : kFontWeightNormal;
    fontSpec.italic = (style & 0x02) != 0;
    fontSpec.strikeOut = (style & 0x04) != 0;
    fontSpec.underline = (style & 0x08) != 0;
    return fontSpec;
}

FontPtr FontCache::GetFont(DeviceContext& dc, const std::string& face, int size, int style,
                           const Papersettings& settings)
{
    return GetFontForHeight(dc, face, settings.ToDeviceY(size), style);
}

FontPtr FontCache::GetFontForHeight(DeviceContext& dc, const std::string& face, int height, int style)
{
    // A printer's fonts belong to its job and its scale; keeping them would
    // only push the screen's fonts out of the cache.
    if (dc.IsPrinting()) {
        return dc.MakeFont(SpecFor(face, height, style));
    }
    for (const Slot& slot : slots_) {
        // Slots that never held a font match nothing, whatever is asked for.
        // Face names are compared in full: a name cut short could hand out
        // another face's font.
        if (slot.used && slot.height == height && slot.style == style && slot.face == face) {
            return slot.font;
        }
    }
    FontPtr font = dc.MakeFont(SpecFor(face, height, style));
    if (!font) {
        // Nothing is recorded, so the next request tries again.
        return nullptr;
    }
    slots_[next_] = Slot{true, font, face, height, style};
    next_ = (next_ + 1) % kSlots;
    return font;
}

void FontCache::Clear()
{
    slots_ = {};
    next_ = 0;
}

} // namespace orvex
