#pragma once

#include "platform/DeviceContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

class Papersettings;

/// The advance width of one code point in layout units.
using CharWidthFunction = std::function<int(char32_t)>;

/// Layout widths of the pieces of text that needs shaping (ComplexText),
/// shaped by the device: a piece is what lies between two places where a
/// line may be broken, less its trailing blanks. Lines are made of whole
/// pieces, so a line's width is the sum of its pieces'; a piece never
/// loaded (a word cut where it was too long for its column) counts the
/// widths of its characters.
class RunWidthTable {
public:
    /// Shapes every piece of every paragraph of `text` not known yet in
    /// `font` (em height in layout units); the blanks between the pieces
    /// count `charWidth`. False when the device cannot.
    bool Load(DeviceContext& dc, const FontSpec& font, std::u32string_view text, const CharWidthFunction& charWidth);
    /// The width of `piece`; -1 when it was never loaded.
    int Find(std::u32string_view piece) const;
    /// The width of a whole paragraph loaded (less its leading blanks) set
    /// on one line, as ShapedText::LineWidth gives it; -1 when it was never
    /// loaded. Most cells are one paragraph that fits its column: their
    /// lines need not be looked for again.
    int FindParagraph(std::u32string_view paragraph) const;
    void Clear()
    {
        widths_.clear();
        paragraphs_.clear();
    }

private:
    std::unordered_map<std::u32string, int> widths_;
    std::unordered_map<std::u32string, int> paragraphs_;
};

/// Line breaking, measuring and drawing of one paragraph or line of text
/// that needs shaping: breaks only where the Unicode line breaking rules
/// allow one (word boundaries of scripts without blanks included), and a
/// word too long for its line at grapheme cluster boundaries; lines drawn
/// run by run in the order of the bidirectional algorithm, each run shaped
/// by the device.
class ShapedText {
public:
    using CharWidth = CharWidthFunction;

    /// The width of `line` in layout units: the sum of its pieces.
    static int LineWidth(std::u32string_view line, const RunWidthTable& runs, const CharWidth& charWidth);

    /// The width of the widest piece of `paragraph` (without its trailing
    /// blanks): what a line must hold for the paragraph to be broken only
    /// where its script allows.
    static int WidestPiece(std::u32string_view paragraph, const RunWidthTable& runs, const CharWidth& charWidth);

    /// Breaks one paragraph (without line breaks and leading blanks) into
    /// lines no wider than `avail` where it can; blanks at a break are
    /// dropped. Every line holds at least one grapheme cluster.
    static std::vector<std::u32string> BreakParagraph(std::u32string_view paragraph, int avail,
                                                      const RunWidthTable& runs, const CharWidth& charWidth);

    /// Draws `line` in the selected font with the left end of the space
    /// `space` (layout units) at device x `left`, aligned as `fontStyle`
    /// says (0x10 centred, 0x20 right), the top of its character cells at
    /// device y `top`, in the base direction of its paragraph (right to
    /// left when `rightToLeftBase`). `layoutFont` is the font at its layout
    /// height, by which the runs are measured.
    static void DrawLine(DeviceContext& dc, const FontSpec& layoutFont, const Papersettings& settings,
                         std::u32string_view line, bool rightToLeftBase, int space, int fontStyle, int left,
                         int top);
};

} // namespace orvex
