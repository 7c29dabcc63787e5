#pragma once

#include <istream>
#include <string>
#include <vector>

namespace orvex {

/// Reader of the small "[SECTION]" / "key = value" data files kept beside the
/// program (Company.ini, BookNo.ini, word-list settings). It keeps no state:
/// every call on a file name opens, reads and closes the file; the calls on
/// a text read a file's text that ReadText gave once. Nothing is ever
/// reported; a missing file, section or key reads as the empty text.
///
/// Format: a section starts at a line that, trimmed, equals the section line
/// (compared without regard to case); it runs to the next trimmed line that
/// starts with '[' and ends with ']'. Inside it, "key=value" lines are
/// entries: key before the first '=', value after it, both trimmed; lines
/// without '=' or starting with '=' are ignored. Only the first occurrence of
/// a section and of a key counts. There is no comment syntax. A line longer
/// than MaxLineLength characters ends the reading after those characters.
///
/// Files are UTF-8; one that is not valid UTF-8 is read as Windows-1252.
/// Everything returned is UTF-8.
class IniFile {
public:
    /// Characters of one line that are read; a longer line stops the reading.
    static constexpr int MaxLineLength = 1999;

    /// The value of the first entry named `key` (without regard to case) in
    /// the first section whose line equals `sectionLine` (given with its
    /// brackets, for example "[COMPANY]").
    static std::string GetValue(const std::string& fileName, const std::string& sectionLine,
                                const std::string& key);
    /// The same in `text`, the content of a file as ReadText gives it.
    static std::string ValueIn(const std::string& text, const std::string& sectionLine, const std::string& key);
    /// The whole file as UTF-8 text; empty when it cannot be read (or is no
    /// regular file).
    static std::string ReadText(const std::string& fileName);

    /// Fills `lines` (emptied first) with the raw lines of the first section
    /// whose line equals `sectionLine`, in file order, without the section
    /// line itself and without empty lines.
    static void ReadSection(const std::string& fileName, const std::string& sectionLine,
                            std::vector<std::string>& lines);

    /// Reads lines from `stream` until one, trimmed and in upper case, equals
    /// `sectionLine` in upper case. True when found; the stream then stands
    /// on the line after it.
    static bool FindSection(std::istream& stream, const std::string& sectionLine);

    /// Reads one line of at most MaxLineLength characters (code points) into
    /// `line`; the line end (LF or CR LF) is consumed and not stored. Sets the
    /// fail bit when nothing could be read at the end of the stream or when
    /// the line is longer than the limit (the first MaxLineLength characters
    /// are then in `line`). Returns `stream`.
    static std::istream& ReadLine(std::istream& stream, std::string& line);

    /// `text` without leading and trailing white space (space, tab, CR, LF,
    /// vertical tab, form feed).
    static std::string Trim(const std::string& text);

private:
    static void SectionLines(const std::string& text, const std::string& sectionLine,
                             std::vector<std::string>& lines);
};

} // namespace orvex
