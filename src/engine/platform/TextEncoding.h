#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Decodes Windows-1252 bytes into UTF-8. The five bytes that code page
/// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
/// the same number, as Windows itself does.
std::string Windows1252ToUtf8(std::string_view bytes);

/// Text that is valid UTF-8 as it stands, anything else decoded as
/// Windows-1252. Files and file names made on Windows arrive this way.
std::string ToUtf8(std::string_view bytes);

/// Appends the UTF-8 form of `codePoint`.
void AppendUtf8(std::string& out, char32_t codePoint);

/// Decodes UTF-8 into code points; a malformed byte yields U+FFFD and
/// decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

/// Encodes code points as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

/// Upper case as the Windows ANSI code page does it: a to z and the Latin-1
/// letters of Windows-1252 with an upper-case partner (ä→Ä, ö→Ö, ü→Ü, é→É,
/// …); ß stays as it is, like everything that is not a letter.
std::string ToUpperAnsi(std::string_view text);

/// True for the characters that change how text is shown without showing
/// themselves: the C1 controls, bidirectional embeddings, overrides,
/// isolates and marks, zero-width characters and joiners, the soft hyphen,
/// the byte order mark used as a zero-width no-break space, interlinear
/// annotation marks and the tag characters.
bool IsInvisibleFormatCharacter(char32_t c);

/// `text` with every invisible format character replaced by its visible
/// name, e.g. U+202E by "⟨U+202E⟩", so that a file name cannot pose as
/// another on screen or paper. Only for showing: saved data keeps the true
/// characters.
std::u32string ShowFormatCharacters(std::u32string text);
std::string ShowFormatCharacters(std::string_view utf8);

/// `text` (UTF-8) with its control characters written out, so that a name
/// from a medium cannot steer a terminal or forge a line of output: line
/// feed, carriage return and tab as \n, \r, \t, escape as \e, every other
/// C0 control, DEL and the C1 controls as \xHH (\u0085 for a C1 control
/// encoded in UTF-8). With `keepLineBreaks` a line feed stays a line feed
/// (for messages whose own lines are made of them).
std::string ShowControlCharacters(std::string_view text, bool keepLineBreaks = false);

} // namespace orvex
