#include "list/elements/ComplexText.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <string>

namespace orvex {

namespace {

bool NeedsShapingChar(char32_t c)
{
    if (c < 0x0300) {
        return false;
    }
    return (c <= 0x036F)                        // combining diacritical marks
           || (c >= 0x0483 && c <= 0x0489)      // Cyrillic combining marks
           || (c >= 0x0591 && c <= 0x08FF)      // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
           || (c >= 0x0900 && c <= 0x0DFF)      // Devanagari to Sinhala
           || (c >= 0x0E00 && c <= 0x0FFF)      // Thai, Lao, Tibetan
           || (c >= 0x1000 && c <= 0x109F)      // Myanmar
           || (c >= 0x1100 && c <= 0x11FF)      // conjoining Hangul jamo
           || (c >= 0x1700 && c <= 0x18AF)      // Philippine scripts, Khmer, Mongolian
           || (c >= 0x1900 && c <= 0x1AFF)      // Limbu to Tai Tham, combining marks extended
           || (c >= 0x1B00 && c <= 0x1CFF)      // Balinese to Vedic extensions
           || (c >= 0x1DC0 && c <= 0x1DFF)      // combining marks supplement
           || (c >= 0x200C && c <= 0x200D)      // joiners
           || (c >= 0x20D0 && c <= 0x20FF)      // combining marks for symbols
           || (c >= 0xA800 && c <= 0xABFF)      // Syloti Nagri to Meetei Mayek
           || (c >= 0xD7B0 && c <= 0xD7FF)      // Hangul jamo extended-B
           || (c >= 0xFB1D && c <= 0xFDFF)      // Hebrew and Arabic presentation forms
           || (c >= 0xFE20 && c <= 0xFE2F)      // combining half marks
           || (c >= 0xFE70 && c <= 0xFEFE)      // Arabic presentation forms-B
           || (c >= 0x10800 && c <= 0x10FFF)    // right-to-left scripts of the supplementary plane
           || (c >= 0x11000 && c <= 0x11FFF)    // Brahmi and its descendants
           || (c >= 0x1E800 && c <= 0x1EFFF);   // Mende Kikakui, Adlam, Arabic mathematical letters
}

/// `text` in UTF-16 for ICU, with the UTF-16 offset of every code point.
struct Utf16 {
    std::u16string units;
    std::vector<int32_t> offsets; ///< one per code point, and the end

    explicit Utf16(std::u32string_view text)
    {
        units.reserve(text.size());
        offsets.reserve(text.size() + 1);
        for (char32_t c : text) {
            offsets.push_back(static_cast<int32_t>(units.size()));
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                c = 0xFFFD;
            }
            if (c >= 0x10000) {
                units.push_back(static_cast<char16_t>(U16_LEAD(c)));
                units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
            } else {
                units.push_back(static_cast<char16_t>(c));
            }
        }
        offsets.push_back(static_cast<int32_t>(units.size()));
    }

    /// The code point that begins at UTF-16 offset `unit`.
    std::size_t CodePointAt(int32_t unit) const
    {
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), unit);
        return static_cast<std::size_t>(it - offsets.begin());
    }
};

struct BreakIteratorClose {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
using BreakIteratorPtr = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

// Opening a break iterator loads its rules and dictionaries; each thread
// opens one of each kind once and sets new texts on it.
UBreakIterator* ThreadIterator(UBreakIteratorType type)
{
    thread_local BreakIteratorPtr line;
    thread_local BreakIteratorPtr character;
    BreakIteratorPtr& it = type == UBRK_LINE ? line : character;
    if (!it) {
        UErrorCode status = U_ZERO_ERROR;
        it.reset(ubrk_open(type, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            it.reset();
        }
    }
    return it.get();
}

std::vector<std::size_t> Boundaries(std::u32string_view text, UBreakIteratorType type)
{
    std::vector<std::size_t> result;
    if (text.size() < 2) {
        return result;
    }
    UBreakIterator* it = ThreadIterator(type);
    const Utf16 utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    if (it) {
        ubrk_setText(it, utf16.units.data(), static_cast<int32_t>(utf16.units.size()), &status);
    }
    if (!it || U_FAILURE(status)) {
        // Without the library's rules every code point stands alone.
        for (std::size_t i = 1; i < text.size(); ++i) {
            result.push_back(i);
        }
        return result;
    }
    for (int32_t b = ubrk_following(it, 0); b != UBRK_DONE; b = ubrk_next(it)) {
        const std::size_t cp = utf16.CodePointAt(b);
        if (cp > 0 && cp < text.size()) {
            result.push_back(cp);
        }
    }
    ubrk_setText(it, nullptr, 0, &status);
    return result;
}

struct BidiClose {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

} // namespace

bool ComplexText::NeedsShaping(std::u32string_view text)
{
    // Every cell is asked, nearly all of them Latin: the bits of all code
    // points at once (a loop the compiler vectorises) settle most of them.
    char32_t bits = 0;
    for (char32_t c : text) {
        bits |= c;
    }
    if (bits < 0x0300) {
        return false;
    }
    for (char32_t c : text) {
        if (NeedsShapingChar(c)) {
            return true;
        }
    }
    return false;
}

std::vector<std::size_t> ComplexText::LineBreaks(std::u32string_view text)
{
    return Boundaries(text, UBRK_LINE);
}

std::vector<std::size_t> ComplexText::ClusterBoundaries(std::u32string_view text)
{
    return Boundaries(text, UBRK_CHARACTER);
}

bool ComplexText::StartsRightToLeft(std::u32string_view text)
{
    for (char32_t c : text) {
        switch (u_charDirection(static_cast<UChar32>(c))) {
        case U_LEFT_TO_RIGHT:
            return false;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::vector<ComplexText::Run> ComplexText::VisualRuns(std::u32string_view line, bool rightToLeftBase)
{
    std::vector<Run> runs;
    if (line.empty()) {
        return runs;
    }
    const Utf16 utf16(line);
    thread_local std::unique_ptr<UBiDi, BidiClose> bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    if (bidi) {
        ubidi_setPara(bidi.get(), utf16.units.data(), static_cast<int32_t>(utf16.units.size()),
                      rightToLeftBase ? UBIDI_RTL : UBIDI_LTR,
                      nullptr, &status);
    }
    const int32_t count = bidi && U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    if (!bidi || U_FAILURE(status) || count <= 0) {
        runs.push_back({0, line.size(), rightToLeftBase});
        return runs;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        const std::size_t first = utf16.CodePointAt(start);
        const std::size_t end = utf16.CodePointAt(start + length);
        runs.push_back({first, end - first, direction == UBIDI_RTL});
    }
    return runs;
}

} // namespace orvex
