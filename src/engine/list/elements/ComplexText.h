#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvex {

/// What the cell layout needs to know of text that the per-code-point path
/// cannot lay out: whether a text needs shaping at all, where its lines may
/// be broken (the Unicode line breaking rules, with the dictionaries of the
/// scripts that write no blanks between words), where its grapheme clusters
/// end, and the runs of a line in the order of the Unicode bidirectional
/// algorithm. All of it works on code points and is safe to call from
/// several threads at once.
class ComplexText {
public:
    /// True when `text` holds a right-to-left character, a letter of a
    /// script whose letters change shape or order with their neighbours
    /// (Arabic, the Indic and South-East Asian scripts, conjoining jamo) or
    /// a combining mark: characters that the cell layout shapes rather than
    /// places one by one. Most texts of a list hold none.
    static bool NeedsShaping(std::u32string_view text);

    /// The offsets (0 < offset < size) before which a line of `text` may be
    /// broken, ascending.
    static std::vector<std::size_t> LineBreaks(std::u32string_view text);

    /// The offsets (0 < offset < size) at which a grapheme cluster of `text`
    /// ends and the next begins, ascending: a line broken where no line
    /// break is allowed is broken at one of these, never between a letter
    /// and its marks.
    static std::vector<std::size_t> ClusterBoundaries(std::u32string_view text);

    /// One run of a line at one embedding level.
    struct Run {
        std::size_t start = 0;
        std::size_t length = 0;
        bool rightToLeft = false;
        friend bool operator==(const Run&, const Run&) = default;
    };

    /// The runs of one line in visual order (left to right on the page),
    /// in the base direction of its paragraph: right to left when
    /// `rightToLeftBase` (see StartsRightToLeft). Every line of a paragraph
    /// has the paragraph's direction, so a line broken off a German path
    /// that begins with a Hebrew word still reads from the left.
    static std::vector<Run> VisualRuns(std::u32string_view line, bool rightToLeftBase);

    /// True when the first strong character of `text` is right-to-left:
    /// the base direction of a paragraph by the bidirectional algorithm.
    static bool StartsRightToLeft(std::u32string_view text);
};

} // namespace orvex
