#include "platform/IniFile.h"
#include "platform/FileReading.h"

#include "platform/TextEncoding.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace orvex {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsSectionLine(const std::string& trimmed)
{
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

// The whole file as UTF-8. The encoding is decided for the file as a whole,
// so that one odd byte does not make a file half UTF-8 and half code page.
// A UTF-8 byte order mark (as editors on Windows write it) is dropped so that
// the first section line still matches.
bool LoadAsUtf8(const std::string& fileName, std::string& text)
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        return false;
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        text = std::move(bytes);
    } else {
        text = Windows1252ToUtf8(bytes);
    }
    return true;
}

} // namespace

std::string IniFile::Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::istream& IniFile::ReadLine(std::istream& stream, std::string& line)
{
    line.clear();
    std::istream::sentry guard(stream, true);
    if (!guard)
        return stream;
    std::streambuf* buffer = stream.rdbuf();
    int characters = 0;
    bool extracted = false;
    for (;;) {
        const int next = buffer->sgetc();
        if (next == std::char_traits<char>::eof()) {
            // A last line without a line end still counts; only an attempt
            // to read past the end fails.
            stream.setstate(extracted ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            break;
        }
        const char c = static_cast<char>(next);
        if (c == '\n') {
            buffer->sbumpc();
            break;
        }
        // The limit counts characters, not bytes: a UTF-8 continuation byte
        // belongs to the character before it.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation) {
            if (characters == MaxLineLength) {
                // A full line may still end in CR LF.
                if (c == '\r') {
                    buffer->sbumpc();
                    if (buffer->sgetc() == '\n') {
                        buffer->sbumpc();
                        line.push_back('\r');
                        break;
                    }
                }
                stream.setstate(std::ios::failbit);
                break;
            }
            ++characters;
        }
        line.push_back(c);
        extracted = true;
        buffer->sbumpc();
    }
    // Files written on Windows end their lines with CR LF; the CR belongs to
    // the line end, not to the line.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return stream;
}

bool IniFile::FindSection(std::istream& stream, const std::string& sectionLine)
{
    const std::string wanted = ToUpperAnsi(sectionLine);
    std::string line;
    ReadLine(stream, line);
    line = ToUpperAnsi(Trim(line));
    while (!stream.fail()) {
        if (line == wanted)
            break;
        ReadLine(stream, line);
        line = ToUpperAnsi(Trim(line));
    }
    return line == wanted;
}

void IniFile::ReadSection(const std::string& fileName, const std::string& sectionLine,
                           std::vector<std::string>& lines)
{
    SectionLines(ReadText(fileName), sectionLine, lines);
}

std::string IniFile::ReadText(const std::string& fileName)
{
    std::string text;
    if (!LoadAsUtf8(fileName, text))
        return {};
    return text;
}

void IniFile::SectionLines(const std::string& text, const std::string& sectionLine, std::vector<std::string>& lines)
{
    lines.clear();
    std::istringstream stream(text);
    if (!FindSection(stream, sectionLine))
        return;
    std::string line;
    ReadLine(stream, line);
    for (;;) {
        if (IsSectionLine(Trim(line)))
            break;
        if (!line.empty())
            lines.push_back(line);
        if (stream.fail())
            break;
        ReadLine(stream, line);
    }
}

std::string IniFile::GetValue(const std::string& fileName, const std::string& sectionLine,
                               const std::string& key)
{
    return ValueIn(ReadText(fileName), sectionLine, key);
}

std::string IniFile::ValueIn(const std::string& text, const std::string& sectionLine, const std::string& key)
{
    std::vector<std::string> lines;
    SectionLines(text, sectionLine, lines);
    const std::string wanted = ToUpperAnsi(Trim(key));
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        if (ToUpperAnsi(Trim(line.substr(0, equals))) == wanted)
            return Trim(line.substr(equals + 1));
    }
    return {};
}

} // namespace orvex
