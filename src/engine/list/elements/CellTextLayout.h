#pragma once

#include "list/elements/ShapedText.h"
#include "platform/DeviceContext.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

class HyphenationWords;
class Papersettings;

/// Advance widths of one font per code point, in layout units (as the
/// device measures for layout, the same on every device and zoom). Code
/// points below 256 sit in a table, the rest in a map; Load asks the device
/// once for every code point of a text that is not known yet.
class CharWidthTable {
public:
    /// Fetches the layout widths of the code points of `text` (and of "-",
    /// which hyphenation adds) in `font`, whose em height is in layout
    /// units. False when the device cannot give them.
    /// A text that needs shaping (ComplexText) has the shaped widths of its
    /// pieces fetched as well.
    bool Load(DeviceContext& dc, const FontSpec& font, std::u32string_view text);
    /// Load without the pieces: the widths of the code points only.
    bool LoadChars(DeviceContext& dc, const FontSpec& font, std::u32string_view text);
    /// The shaped widths of the pieces of the texts loaded.
    const RunWidthTable& Runs() const { return runs_; }
    /// Sets one width by hand.
    void Set(char32_t ch, int width);
    /// The width of `ch`; 0 for a code point never loaded.
    int Width(char32_t ch) const;
    /// The sum of the widths of `text`.
    int Width(std::u32string_view text) const;
    /// Forgets every width.
    void Clear();

private:
    bool Known(char32_t ch) const;

    std::array<int, 256> low_{};
    std::array<bool, 256> lowKnown_{};
    std::unordered_map<char32_t, int> high_;
    RunWidthTable runs_;
    // Scratch of LoadChars, kept from cell to cell so that measuring a cell
    // allocates nothing once the table has seen a few.
    std::u32string missing_;
    std::vector<int> widths_;
};

/// Lays out the text of one list cell: paragraphs at line breaks, word wrap
/// after break characters when word break is on, hyphenation of a single
/// over-long word from the word list, a hard break where nothing else helps;
/// then measures the lines or draws them character by character at the
/// positions the same widths give. Text with right-to-left or complex-script
/// characters (ComplexText) is broken at the boundaries of its script instead
/// and drawn as shaped runs in bidirectional order (ShapedText).
///
/// Character classes, on Unicode code points: alphanumeric are the ASCII
/// letters and digits; word characters are those and every code point from
/// 128 up; ( { [ " ) } ] . , ; : and the apostrophe are attached
/// punctuation; the full stop and every other code point below 128 are break
/// characters, after which a line may be broken. A break character that does
/// not fit the line goes to the next one, and a character that fits no line
/// at all gets one of its own: apart from the blanks at a break (and the
/// hyphens that hyphenation adds) the lines of a cell joined are its text.
class CellTextLayout {
public:
    /// What the layout reads of the column and the row. Lengths in layout
    /// units.
    struct Cell {
        std::string_view text;        ///< UTF-8; "\r\n" or "\n" separate paragraphs
        int fontSize = 500;           ///< em height, also the line advance
        int fontStyle = 0;            ///< style word: 0x10 centred, 0x20 right
        bool wordbreak = false;
        std::array<std::int32_t, 4> border{100, 0, 100, 100}; ///< left, top, right, bottom
        int columnWidth = 0;          ///< the header's width
        int rowHeight = 0;            ///< the row's current height
    };

    struct Result {
        /// False when the device could give no character widths: nothing was
        /// measured or drawn and the other fields hold what was passed in.
        bool laidOut = false;
        /// The final lines (UTF-8) and their widths in layout units.
        std::vector<std::string> lines;
        std::vector<int> lineWidths;
        /// The required width passed in, raised to padding + each line's
        /// width where that is larger.
        int requiredWidth = 0;
        /// The row height passed in, raised to fontSize x lines + top and
        /// bottom padding where that is larger.
        int rowHeight = 0;
    };

    /// `words` may be nullptr (no hyphenation); neither is owned.
    CellTextLayout(const Papersettings& settings, const HyphenationWords* words)
        : settings_(settings), words_(words)
    {
    }

    /// The font a cell is measured with: `font` (the device's font of the
    /// column) at the em height `fontSize` in layout units.
    static FontSpec LayoutFont(const FontSpec& font, int fontSize);

    /// Lays the cell out in `font` without drawing, measuring its characters
    /// for layout on `dc`.
    Result Measure(DeviceContext& dc, const FontPtr& font, const Cell& cell, int requiredWidth) const;

    /// The same as Measure, but only `laidOut`, `requiredWidth` and
    /// `rowHeight` are filled in: what pagination needs of every cell.
    Result MeasureExtent(DeviceContext& dc, const FontPtr& font, const Cell& cell, int requiredWidth) const;

    /// Lays the cell out with widths already loaded for its text; needs no
    /// device, so threads may measure cells side by side. `keepLines`
    /// fills `lines` and `lineWidths`.
    Result Measure(const CharWidthTable& widths, const Cell& cell, int requiredWidth, bool keepLines) const;

    /// Lays the cell out and draws it into `inner` (the cell rectangle less
    /// its padding, logical device pixels) with the device's text colour.
    /// Every character goes where its layout position falls on the device.
    /// Output is clipped to `inner` widened by one pixel on every side and by
    /// the bottom padding at the bottom, within any clip already in force,
    /// which is put back afterwards.
    Result Draw(DeviceContext& dc, const FontPtr& font, const Cell& cell, int requiredWidth,
                const Rect& inner) const;
    /// The same with widths already loaded for the cell's text.
    Result Draw(DeviceContext& dc, const FontPtr& font, const CharWidthTable& widths, const Cell& cell,
                int requiredWidth, const Rect& inner) const;

    /// The width available to the lines, in layout units: the column width
    /// less the left and right padding, never below 0.
    int AvailableWidth(const Cell& cell) const;

    /// The width of the widest paragraph of `text` set on one line (leading
    /// blanks dropped, as the line breaking drops them), in layout units.
    static int NaturalWidth(std::u32string_view text, const CharWidthTable& widths);
    /// The same for a UTF-8 text.
    static int NaturalWidth(std::string_view text, const CharWidthTable& widths);

    /// The width of the widest run of `text` without a break character
    /// (UTF-8): what a line must hold for the text to wrap only where the
    /// line breaking may break it, in layout units.
    static int WidestWord(std::string_view text, const CharWidthTable& widths);

    /// The lines of a caption in `avail` layout units: a line for every line
    /// break and, with word break, lines broken after break characters
    /// (blanks at the break are dropped) and at the hyphenation points of
    /// `words` (may be null), where the line ends in a hyphen. A piece with
    /// neither fits no narrower width and stays whole.
    static std::vector<std::u32string> BreakCaption(std::u32string_view text, int avail, bool wordbreak,
                                                    const CharWidthTable& widths,
                                                    const HyphenationWords* words = nullptr);
    /// The width of the widest piece of a caption that BreakCaption never
    /// breaks (with its hyphen, where it ends at a hyphenation point):
    /// narrower than this, a caption would be cut.
    static int WidestCaptionWord(std::u32string_view text, const CharWidthTable& widths,
                                 const HyphenationWords* words = nullptr);

    /// The code points of a cell text (UTF-8, or the Windows-1252 fallback)
    /// as they are shown: invisible format characters by name
    /// (ShowFormatCharacters).
    static std::u32string CodePoints(std::string_view text);

    /// Breaks `text` into its final lines against `avail` layout units.
    /// Pure: works on the widths of `widths` only.
    std::vector<std::u32string> BreakLines(std::u32string_view text, int avail, bool wordbreak,
                                           const CharWidthTable& widths) const;

    /// Hyphenates `word` (the first word of a line) from the word list so
    /// that its pieces fit `avail`; every piece but the last ends in "-".
    /// False when the word list holds no entry for the word's core.
    bool Hyphenate(std::u32string_view word, int avail, const CharWidthTable& widths,
                   std::vector<std::u32string>& pieces) const;

    /// The first word of `line` as hyphenation sees it: everything up to and
    /// including the first alphanumeric character, then alphanumerics, code
    /// points from 128 up and " ) } ] . , ; : '. Empty without alphanumerics.
    static std::u32string_view FirstWord(std::u32string_view line);

    static bool IsAlphanumeric(char32_t c);
    static bool IsWordChar(char32_t c);
    static bool IsAttachedPunctuation(char32_t c);
    static bool IsBreakChar(char32_t c);

private:
    Result Load(DeviceContext& dc, const FontPtr& font, const Cell& cell, int requiredWidth,
                CharWidthTable& widths) const;
    /// Measure; `codeLines`, when given, receives the lines as code points
    /// for drawing them.
    Result Lay(const CharWidthTable& widths, const Cell& cell, int requiredWidth, bool keepLines,
               std::vector<std::u32string>* codeLines) const;
    bool HyphenationOn() const;

    const Papersettings& settings_;
    const HyphenationWords* words_;
};

} // namespace orvex
