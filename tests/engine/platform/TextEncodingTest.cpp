/*
 * Checks the conversions between UTF-8, Windows-1252 and code points, and the two functions that
 * write invisible or control characters as readable text. The table-driven tests compare a result
 * with a literal and name the failing row, so a new case is one more row. Literals with umlauts
 * must reach the compiler as UTF-8, because they are compared byte by byte with the converted
 * text.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

using namespace orvex;

// The literals are split before "e" because a hex escape takes in every hex digit that follows it:
// unsplit, \x9F and e would be read as the single value 9FE.
TEST(TextEncoding, Utf8Validity)
{
    struct Case {
        const char* why;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain ASCII", "abc", true},
        {"umlauts", "Gr\xC3\xB6\xC3\x9F" "e", true},
        {"four-byte sequence", "\xF0\x9F\x98\x80", true},
        {"Windows-1252 umlaut", "Gr\xF6\xDF" "e", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut sequence at end", "ab\xC3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.why;
}

TEST(TextEncoding, Windows1252Fallback)
{
    // "Größe € „x“" in Windows-1252.
    EXPECT_EQ(ToUtf8("Gr\xF6\xDF" "e \x80 \x84x\x93"), "Größe € „x“");
    // Valid UTF-8 passes unchanged, even when it would decode as 1252 too.
    EXPECT_EQ(ToUtf8("Größe"), "Größe");
    // Windows-1252 assigns no character to byte 81, so it becomes code point U+0081, which UTF-8
    // stores as C2 81.
    EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
}

TEST(TextEncoding, CodePointRoundTripAndMalformedBytes)
{
    const std::string text = "aÄ€😀";
    const std::u32string points = DecodeUtf8(text);
    EXPECT_EQ(points, (std::u32string{U'a', U'Ä', U'€', U'\U0001F600'}));
    EXPECT_EQ(EncodeUtf8(points), text);
    // FF cannot occur in UTF-8. It gives one U+FFFD, and decoding resumes at the next byte, so b
    // survives.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', U'\uFFFD', U'b'}));
}

TEST(TextEncoding, AnsiUpperCase)
{
    // In Windows-1252 ÿ is FF and Ÿ is 9F, not the usual distance of 20 hex apart; ß has no
    // capital there.
    EXPECT_EQ(ToUpperAnsi("name = müller ß ÿ é"), "NAME = MÜLLER ß Ÿ É");
    EXPECT_EQ(ToUpperAnsi("a\xFF"), "A\xFF"); // stray bytes pass unchanged
}

namespace orvex {
namespace {

TEST(ShowFormatCharacters, InvisibleFormatCharactersAreShownByName)
{
    const struct {
        const char* what;
        std::u32string text;
        std::u32string shown;
    } cases[] = {
        {"a right-to-left override poses an .exe as a .pdf", U"Rechnung\u202Efdp.exe",
         U"Rechnung\u27E8U+202E\u27E9fdp.exe"},
        {"zero-width space, joiner and byte order mark", U"a\u200Bb\u200Dc\uFEFF",
         U"a\u27E8U+200B\u27E9b\u27E8U+200D\u27E9c\u27E8U+FEFF\u27E9"},
        {"isolates, the soft hyphen and a C1 control", U"\u2066x\u2069\u00AD\u0085",
         U"\u27E8U+2066\u27E9x\u27E8U+2069\u27E9\u27E8U+00AD\u27E9\u27E8U+0085\u27E9"},
        {"a tag character has five digits", U"\U000E0041", U"\u27E8U+E0041\u27E9"},
        {"visible letters, umlauts and line breaks stay", U"Prüfbericht\r\nÄnderung", U"Prüfbericht\r\nÄnderung"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowFormatCharacters(c.text), c.shown) << c.what;
        // The UTF-8 overload has to give the same text as the code point overload.
        EXPECT_EQ(ShowFormatCharacters(EncodeUtf8(c.text)), EncodeUtf8(c.shown)) << c.what;
    }
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

TEST(ShowControlCharacters, ControlCharactersAreWrittenOut)
{
    // The row with the NUL byte passes its length, 7, because a string built from the bare literal
    // would end after "a", tab and "b".
    const struct {
        const char* what;
        std::string text;
        bool keepLineBreaks;
        std::string shown;
    } cases[] = {
        {"a label that clears the screen and retitles the terminal", "\x1b[2J\x1b]0;weg\x07USB", false,
         "\\e[2J\\e]0;weg\\x07USB"},
        {"a folder name that forges a line of output", "Akten\nGespeichert: /etc/passwd", false,
         "Akten\\nGespeichert: /etc/passwd"},
        {"a message keeps its own lines", "Zeile 1\nOrdner\r\x7f", true, "Zeile 1\nOrdner\\r\\x7F"},
        {"tab, NUL byte and a C1 control in UTF-8", std::string("a\tb\0c\xC2\x9B", 7), false, "a\\tb\\x00c\\u009B"},
        {"umlauts, symbols and backslashes stay", "Prüfung €\\Ablage", false, "Prüfung €\\Ablage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowControlCharacters(c.text, c.keepLineBreaks), c.shown) << c.what;
}

} // namespace
} // namespace orvex
