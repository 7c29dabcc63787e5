#pragma once

#include "platform/DeviceContext.h"

#include <array>
#include <string>

namespace orvex {

class Papersettings;

/// The renderer's font cache: five fonts, replaced round robin, so that
/// repainting a page does not make its fonts anew. A font is asked for by
/// face name, size (em height in layout units, converted with the page
/// scale) and style word; on a printer the cache is bypassed and every
/// request makes a font of its own.
///
/// A list body keeps one for its cells and one for its headers, a layout
/// document one for its header and footer elements; drawing is handed the
/// cache to use.
class FontCache {
public:
    static constexpr int kSlots = 5;

    /// The font for `face`, `size` and `style` on `dc` at the scale of
    /// `settings`; nullptr when the device cannot make it. Style bits used:
    /// 0x01 bold (weight 800), 0x02 italic, 0x04 strike-out, 0x08 underline.
    FontPtr GetFont(DeviceContext& dc, const std::string& face, int size, int style,
                    const Papersettings& settings);

    /// The same with the em height already in device pixels.
    FontPtr GetFontForHeight(DeviceContext& dc, const std::string& face, int height, int style);

    /// The font a request stands for.
    static FontSpec SpecFor(const std::string& face, int height, int style);

    /// Empties every slot.
    void Clear();

private:
    struct Slot {
        bool used = false;
        FontPtr font;
        std::string face;
        int height = 0;
        int style = 0;
    };

    std::array<Slot, kSlots> slots_{};
    int next_ = 0;
};

} // namespace orvex
