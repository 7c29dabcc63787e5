#pragma once

#include <QFont>
#include <QRawFont>

namespace orvex {

/// A copy of an installed face without its character map and glyph names,
/// registered as an application font of a family of its own ("~oto Sans
/// Arabic" for "Noto Sans Arabic"). A PDF writer maps the glyphs it embeds
/// back to characters through the face's character map, which reaches only
/// the letters' plain forms: joined Arabic letters, Indic conjuncts and
/// ligatures would come back as nothing or as other characters. Glyphs
/// drawn from the copy come back as nothing at all, so the text under a
/// shaped run can be given once, in logical order, by its plain forms drawn
/// without ink over it (QtDeviceContext::DrawRun).
class GlyphOnlyFace {
public:
    /// The copy of the face `font` realises, at `pixelSize`; an invalid raw
    /// font when it cannot be made. Made once per face and process,
    /// realised once per thread.
    static QRawFont For(const QFont& font, const QRawFont& face, qreal pixelSize);
};

} // namespace orvex
