#pragma once

#include "platform/DeviceContext.h"

#include <QFont>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orvex {

/// A run of text shaped with HarfBuzz, each character in the font that has
/// it: the font asked for, else the first font of its fallback order
/// (FontFallback), else the label of a character no font has. Positions are
/// in ems of the font's em height, from the left end of the run, so one
/// shaping serves every size on every device.
struct ShapedRun {
    /// One font face the run's glyphs come from, as Qt realises it.
    struct Face {
        QFont font;   ///< the face's family with the asked-for style, no fallback of Qt's own
        QRawFont raw; ///< the face behind `font`, whose glyph indexes the run holds
    };
    struct Glyph {
        int face = 0;        ///< index into faces
        std::uint32_t index = 0;
        double x = 0;        ///< pen position plus offset, ems from the run's left end
        double y = 0;        ///< offset above the baseline, ems
        std::size_t cluster = 0; ///< offset in the run of the first character it stands for
    };
    /// A character the run shows, in its face's own glyph for it: a
    /// printed run's text layer is made of these (see QtDeviceContext).
    struct Char {
        int face = 0;
        std::uint32_t index = 0;
        double advance = 0; ///< ems
        bool blank = false;
        bool rightToLeft = false; ///< a strong right-to-left character
    };
    std::vector<std::shared_ptr<const Face>> faces;
    std::vector<Glyph> glyphs; ///< left to right on the page
    std::vector<Char> chars;   ///< in logical order, a missing character's label for it
    double advance = 0;        ///< the run's width, ems
};

/// Shapes runs on the calling thread. Faces and shapings are kept per
/// thread: Qt's font objects and HarfBuzz's fonts belong to the thread that
/// made them.
class RunShaper {
public:
    /// `run` shaped in the face, weight and slant of `fontSpec` (its height
    /// does not matter) in the direction given. The reference stays valid
    /// until the thread shapes again.
    static const ShapedRun& Shape(const FontSpec& fontSpec, std::u32string_view run, bool rightToLeft);

    /// True when the face of `fontSpec` itself has `cp`, without fallback.
    static bool FaceHas(const FontSpec& fontSpec, char32_t cp);
};

} // namespace orvex
