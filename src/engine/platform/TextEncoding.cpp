/*
 * Converts text between UTF-8, Windows-1252 and code points, and makes invisible or control
 * characters visible. DecodeOne is the one strict UTF-8 reader: validation, decoding and
 * upper-casing advance by the length it returns, and each chooses its own answer to its 0 for
 * malformed bytes. AppendUtf8 is its counterpart for output. The functions keep no state between
 * calls.
 */
#include "platform/TextEncoding.h"

#include <algorithm>

namespace orvex {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the UTF-8 sequence starting at `pos` and its code point; 0 when
// the bytes there are not a well-formed sequence.
std::size_t DecodeOne(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    // `pos` must lie inside the text. The bytes are read as unsigned, since a plain char may be
    // negative from 0x80 on.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length;
    char32_t value;
    // The smallest code point that needs this length; a lower value is an overlong form.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this check also keeps the loop below
    // inside the text.
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the
        // euro sign.
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects what the bit patterns alone let through: overlong forms (C0 80 gives 0), surrogates
    // (ED A0 80 gives 0xD800) and values past Unicode's end (F5 80 80 80 gives 0x140000).
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

// Empty text is valid. ASCII bytes are stepped over without a call to DecodeOne.
bool IsValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = DecodeOne(text, pos, codePoint);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// Picks the shortest form, as DecodeOne demands: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3
// A9. The code point is not checked, so callers must pass a valid one.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Never fails, as each byte has a code point: 0x80 to 0x9F go through the table (0x80 becomes
// U+20AC), and from 0xA0 on the byte value is the code point itself.
std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else if (byte < 0xA0)
            AppendUtf8(out, kCp1252High[byte - 0x80]);
        else
            AppendUtf8(out, byte);
    }
    return out;
}

// The choice is made for the text as a whole: a single malformed byte makes all of it count as
// Windows-1252, so a valid C3 A9 elsewhere in it then becomes two characters.
std::string ToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint;
        const std::size_t length = DecodeOne(text, pos, codePoint);
        if (length == 0) {
            out += U'\uFFFD';
            // Moving on by one byte lets decoding resume at the next valid lead byte. A truncated
            // E2 82 at the end therefore gives two replacement characters.
            ++pos;
        } else {
            out += codePoint;
            pos += length;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t codePoint : text)
        AppendUtf8(out, codePoint);
    return out;
}

// Covers the letters of Windows-1252 only; other characters, ß among them, stay as they are. Each
// mapping keeps its UTF-8 length, so the result is as long as the input and byte offsets hold for
// both.
std::string ToUpperAnsi(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : text[pos];
            ++pos;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = DecodeOne(text, pos, codePoint);
        if (length == 0) {
            // Malformed bytes are passed through unchanged instead of being replaced.
            out += text[pos];
            ++pos;
            continue;
        }
        // Latin-1 lower-case letters à..þ except the division sign ÷.
        if (codePoint >= 0xE0 && codePoint <= 0xFE && codePoint != 0xF7)
            codePoint -= 0x20;
        else if (codePoint == 0x161 || codePoint == 0x153 || codePoint == 0x17E)
            codePoint -= 1; // š œ ž of the code page's upper half
        else if (codePoint == 0xFF)
            codePoint = 0x178; // ÿ
        AppendUtf8(out, codePoint);
        pos += length;
    }
    return out;
}

// C1 controls are included, but not those below 0x20 or 0x7F, which ShowControlCharacters handles.
bool IsInvisibleFormatCharacter(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F)
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F)
           || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001
           || (c >= 0xE0020 && c <= 0xE007F);
}

std::u32string ShowFormatCharacters(std::u32string text)
{
    if (std::none_of(text.begin(), text.end(), IsInvisibleFormatCharacter))
        return text;
    std::u32string shown;
    shown.reserve(text.size() + 16);
    static const char digits[] = "0123456789ABCDEF";
    for (const char32_t c : text) {
        if (!IsInvisibleFormatCharacter(c)) {
            shown += c;
            continue;
        }
        shown += U"\u27E8U+";
        char hex[8];
        int n = 0;
        // Collects the digits from the lowest up, at least four of them: U+00AD gives D, A, 0, 0,
        // which the next loop reverses to 00AD. A 32-bit value has at most eight digits, so the
        // buffer suffices.
        for (char32_t v = c; v != 0 || n < 4; v >>= 4)
            hex[n++] = digits[v & 0xF];
        while (n > 0)
            shown += static_cast<char32_t>(hex[--n]);
        shown += U'\u27E9';
    }
    return shown;
}

std::string ShowFormatCharacters(std::string_view utf8)
{
    // Decoding serves the search first. Without a hit the original bytes are returned, malformed
    // ones included; with a hit the text is re-encoded, and malformed bytes come out as U+FFFD.
    const std::u32string points = DecodeUtf8(utf8);
    if (std::none_of(points.begin(), points.end(), IsInvisibleFormatCharacter))
        return std::string(utf8);
    return EncodeUtf8(ShowFormatCharacters(points));
}

std::string ShowControlCharacters(std::string_view text, bool keepLineBreaks)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A C1 control in UTF-8: C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto next = static_cast<unsigned char>(text[++i]);
            shown += "\\u00";
            shown += digits[next >> 4];
            shown += digits[next & 0xF];
            continue;
        }
        // Bytes from 0x80 on pass unchanged, which keeps other multi-byte characters whole.
        if (c >= 0x20 && c != 0x7F) {
            shown += static_cast<char>(c);
            continue;
        }
        switch (c) {
        case '\n':
            // Only the line feed can be kept; a carriage return is shown as \r in either mode.
            shown += keepLineBreaks ? "\n" : "\\n";
            break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case 0x1B: shown += "\\e"; break;
        default:
            // The remaining controls get two hex digits: 0x07 becomes \x07 and 0x7F becomes \x7F.
            shown += "\\x";
            shown += digits[c >> 4];
            shown += digits[c & 0xF];
        }
    }
    return shown;
}

} // namespace orvex
