/*
 * Reads the text form of a script line by line into a tree of nodes, attachments and attributes.
 * The line sources cut a text, a list or a file into lines; NextNonEmptyLine fetches one, checks
 * or converts its encoding and passes it to SetCurrent, which keeps the trimmed line beside a
 * masked copy of equal length. Find looks for structure, mostly in the masked copy, the texts are
 * cut from the real line at the same offsets, and Consume moves pos_ over both. ReadBody drives
 * the recursion with a header reader from ReadNode or ReadBinary, while ReadAttribute fills the
 * leaves. A result of 1 passes up through every level and leaves what was built in place.
 */
#include "script/ScriptTextReader.h"

#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>

namespace orvex {

namespace {

// Compares plain characters, so the bytes of a multi-byte UTF-8 character never count as blanks,
// whatever the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsEscapable(char c)
{
    switch (c) {
    case '[': case ']': case '(': case ')': case '"': case '{': case '}': case ',': case ';': case '_': case 'n':
        return true;
    default:
        return false;
    }
}

} // namespace

// The first line break decides for the whole text: "a\r\nb" gives LF, "a\rb" gives CR. 0 means
// undecided, as for "a\r" while more text may follow; with `complete` set the result is never 0.
char ScriptLineSource::LineEndOf(std::string_view text, bool complete)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return complete ? '\n' : 0;
    if (text[at] == '\n')
        return '\n';
    if (at + 1 < text.size())
        return text[at + 1] == '\n' ? '\n' : '\r';
    return complete ? '\r' : 0;
}

// In LF mode a CR is ordinary text, so a CR LF file yields lines that still end in CR; SetCurrent
// trims it off. In CR mode an LF ends a line too.
std::size_t ScriptLineSource::FindBreak(std::string_view text) const
{
    return lineEnd_ == '\r' ? text.find_first_of("\r\n") : text.find('\n');
}

bool MemoryLineSource::NextLine(std::string& line)
{
    if (pos_ >= text_.size())
        return false;
    if (!lineEnd_)
        lineEnd_ = LineEndOf(text_, true);
    const std::string_view rest = text_.substr(pos_);
    const std::size_t end = FindBreak(rest);
    const std::size_t stop = end == std::string_view::npos ? rest.size() : end;
    // Checked before the copy, so an overlong line costs no memory of its own.
    if (stop > kMaxLineBytes)
        throw LineTooLong{};
    line.assign(rest.substr(0, stop));
    if (end == std::string_view::npos)
        pos_ = text_.size();
    else
        pos_ += end + (rest.substr(end, 2) == "\r\n" ? 2 : 1);
    return true;
}

// The lines are already split, so neither the line end detection nor the length limit applies
// here.
bool LineListSource::NextLine(std::string& line)
{
    if (index_ >= lines_.size())
        return false;
    line = lines_[index_++];
    return true;
}

// Collects one line across as many 64 KB blocks as it takes. A last line without a line break is
// still delivered; the call after it returns false.
bool FileLineSource::NextLine(std::string& line)
{
    line.clear();
    for (;;) {
        std::string_view rest = std::string_view(buffer_).substr(pos_);
        if (lfAfterCr_ && !rest.empty()) {
            // The CR that ended the last line was the last byte of its
            // block; an LF after it belongs to that line end.
            lfAfterCr_ = false;
            if (rest.front() == '\n') {
                ++pos_;
                rest.remove_prefix(1);
            }
        }
        if (!lineEnd_)
            lineEnd_ = LineEndOf(rest, eof_);
        if (lineEnd_) {
            const std::size_t end = FindBreak(rest);
            const std::size_t take = end == std::string_view::npos ? rest.size() : end;
            // Counts what earlier blocks already added to the line, so the limit holds for the
            // whole line and not per block.
            if (line.size() + take > kMaxLineBytes)
                throw LineTooLong{};
            line.append(rest.substr(0, take));
            if (end != std::string_view::npos) {
                std::size_t length = 1;
                if (rest[end] == '\r') {
                    if (end + 1 == rest.size())
                        lfAfterCr_ = true;
                    else if (rest[end + 1] == '\n')
                        length = 2;
                }
                pos_ += end + length;
                return true;
            }
            // The rest of the block now sits in `line`, so the buffer can be emptied before the
            // next read.
            buffer_.clear();
            pos_ = 0;
        } else if (rest.size() > kMaxLineBytes) {
            throw LineTooLong{};
        }
        // At the end of the file LineEndOf always decides, so no unread text can be left in the
        // buffer here.
        if (eof_)
            return !line.empty();
        // Until the line end is known the unread text stays in the buffer
        // (it is all before the first line break), so that a CR at the end
        // of one block is judged by the first byte of the next.
        const std::size_t keep = buffer_.size();
        buffer_.resize(keep + (1 << 16));
        const std::size_t got = std::fread(buffer_.data() + keep, 1, 1 << 16, file_);
        buffer_.resize(keep + got);
        // Only a read of zero bytes ends the input; a short block is used and followed by another
        // read. A read error ends it the same way, with failed_ telling the two apart.
        if (got == 0) {
            eof_ = true;
            failed_ = std::ferror(file_) != 0;
        }
    }
}

// Replaces each escape pair by "--", so that searches see structural characters only. The length
// stays the same, which lets an offset in the mask serve for the text: `a\,b,c` becomes `a--b,c`,
// and the comma is found at 4 in both.
std::string ScriptTextReader::Mask(std::string_view text)
{
    std::string masked(text);
    // Doubled backslashes first, from the left, so that "\\[" is a
    // backslash pair followed by a structural "[".
    for (std::size_t i = 0; i + 1 < masked.size(); ++i) {
        if (masked[i] == '\\' && masked[i + 1] == '\\') {
            masked[i] = '-';
            masked[i + 1] = '-';
            ++i;
        }
    }
    for (std::size_t i = 0; i + 1 < masked.size(); ++i) {
        if (masked[i] == '\\' && IsEscapable(masked[i + 1])) {
            masked[i] = '-';
            masked[i + 1] = '-';
            ++i;
        }
    }
    return masked;
}

std::string ScriptTextReader::Unescape(std::string_view value)
{
    // One pass from the left gives what splitting at doubled backslashes
    // and replacing the pairs piece by piece gives: inside a piece no
    // backslash follows another.
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A single backslash at the very end has no partner and stays as it is.
        if (c != '\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const char next = value[i + 1];
        switch (next) {
        case '\\': out += '\\'; break;
        case '[': case ']': case '(': case ')': case '"': case '{': case '}': case ',': out += next; break;
        case '_': out += ' '; break;
        case 'n': out += "\r\n"; break;
        // An unknown pair keeps its backslash, and its second character is looked at in its own
        // round: `\x` stays `\x`.
        default:
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

// Returns a view into `text`, valid only as long as the caller's characters are.
std::string_view ScriptTextReader::Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void ScriptTextReader::Trace(const std::string& text) const { notifier_.Trace(lineCounter_, text); }

void ScriptTextReader::SetCurrent(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    current_.assign(trimmed);
    masked_ = Mask(current_);
    pos_ = 0;
    // The remembered positions belong to the previous line and would give false hits in this one.
    for (Found& found : found_)
        found = Found{};
}

// Skipping the blanks here means that Rest() never starts with one, so callers can test its first
// character directly. Offsets obtained from Find before this call no longer fit afterwards.
void ScriptTextReader::Consume(std::size_t count)
{
    // Cuts always follow a structural character that the mask left as it
    // was, and white space is never part of an escape pair, so the masked
    // copy is cut in step with the text. The line's end is trimmed already.
    pos_ = std::min(pos_ + count, current_.size());
    while (pos_ < current_.size() && IsSpace(current_[pos_]))
        ++pos_;
}

// Returns the offset from pos_, or npos. With `unmasked` set the needle is ignored and "(" is
// searched in the real text, under a table entry of its own.
std::size_t ScriptTextReader::Find(Needle needle, std::size_t offset, bool unmasked)
{
    static constexpr std::string_view kText[] = {"[[", "[", "(", ",", ")", "]", "]]", "("};
    const std::size_t index = unmasked ? kNeedles : needle;
    const std::string_view text = unmasked ? kText[kNeedles] : kText[needle];
    const std::string& haystack = unmasked ? current_ : masked_;
    const std::size_t from = pos_ + offset;
    Found& found = found_[index];
    // A remembered hit holds for any later start up to the hit itself: a comma found at 7 from 0
    // answers a search from 3, but one from 8 searches again. A remembered miss holds for the rest
    // of the line, so a long line with many items is not scanned to its end for each of them.
    if (found.from == std::string::npos || found.from > from || (found.at != std::string::npos && found.at < from)) {
        found.from = from;
        found.at = text.size() == 1 ? haystack.find(text[0], from) : haystack.find(text, from);
    }
    return found.at == std::string::npos ? std::string::npos : found.at - pos_;
}

bool ScriptTextReader::NextNonEmptyLine()
{
    while (input_.NextLine(line_)) {
        // Empty lines count as well, so that traces give the line number in the file.
        ++lineCounter_;
        // Must come before the conversion, which would turn the three bytes into visible
        // characters.
        if (lineCounter_ == 1 && line_.starts_with("\xEF\xBB\xBF"))
            line_.erase(0, 3); // a byte order mark written by another editor
        if (windows1252_)
            line_ = Windows1252ToUtf8(line_);
        else if (!IsValidUtf8(line_))
            throw NotUtf8{};
        SetCurrent(line_);
        if (!current_.empty())
            return true;
    }
    SetCurrent({});
    return false;
}

// Reads a header, "{", any number of items and "}", one item per pass. `readHeader` parses at the
// current position, consumes what it used and returns 0 or an error. Text after the closing brace
// stays in Rest() for the caller.
template <class Header>
int ScriptTextReader::ReadBody(ScriptNodeContents& contents, Header readHeader)
{
    // Each nesting level takes a level of the call stack, so the limit keeps a deeply nested file
    // from exhausting it.
    if (depth_ >= kMaxDepth) {
        Trace("Zu tief verschachtelte Objekte");
        return 1;
    }
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(depth_);

    bool headerRead = false;
    bool braceSeen = false;
    // Not the nesting level: it is 1 once this body's own opening brace was read, else 0.
    int depth = 0;
    for (;;) {
        if (Rest().empty() && !NextNonEmptyLine()) {
            // Before the header the input simply held nothing more; after
            // it the closing brace is missing.
            endedInside_ = endedInside_ || headerRead;
            return 0;
        }
        if (!headerRead) {
            if (const int result = readHeader(); result != 0)
                return result;
            headerRead = true;
            if (Rest().empty())
                continue;
        }
        if (!braceSeen && MaskedRest().starts_with('{')) {
            depth = 1;
            braceSeen = true;
            Consume(1);
        } else if (MaskedRest().starts_with('}')) {
            if (depth == 0) {
                Trace("'}'");
                return 1;
            }
            Consume(1);
            return 0;
        } else if (!braceSeen) {
            return 1;
        }

        // Only the opening brace can have used up the line here. Input that ends right after it is
        // an error, whereas input that ends after an item returns 0 at the top of the loop.
        if (Rest().empty() && !NextNonEmptyLine()) {
            Trace("Weder Objekt noch Attribut noch Binary gefunden");
            return 1;
        }
        int result = 0;
        // "[[" has to be tested before "[", which would match it too. The tests cover the whole
        // rest of the line, so a bracket in an attribute's value must be written `\[` or the line
        // is taken for a node.
        if (Find(kBinaryOpen) != std::string::npos) {
            // Each new item joins the tree before it is read, so a later error keeps the part
            // already filled.
            result = ReadBinary(contents.AddBinary(std::make_unique<ScriptSaveBinary>()));
        } else if (Find(kOpen) != std::string::npos) {
            result = ReadNode(contents.AddObject(std::make_unique<ScriptSaveObject>()));
        } else if (Find(kAttributeOpen) != std::string::npos) {
            result = ReadAttribute(contents.AddAttribute(std::make_unique<ScriptSaveAttribute>()));
        } else if (!MaskedRest().starts_with('}')) {
            Trace("Weder Objekt noch Attribut noch Binary gefunden");
            return 1;
        }
        if (result != 0)
            return result;
    }
}

// The header is `Box[3]`: "[" at 3 and "]" at 5 give keyword "Box" and version "3", and Consume(6)
// leaves the brace. An empty keyword or version is an error.
int ScriptTextReader::ReadNode(ScriptSaveObject& node)
{
    return ReadBody(node.Contents(), [&]() {
        const std::size_t open = Find(kOpen);
        if (open == std::string::npos || open == 0)
            return 1;
        node.SetKeyword(std::string(Rest().substr(0, open)));
        node.SetHeaderLine(lineCounter_);
        const std::size_t close = Find(kBracketClose, open);
        if (close == std::string::npos || close == open + 1)
            return 1;
        node.SetVersion(std::string(Rest().substr(open + 1, close - open - 1)));
        Consume(close + 1);
        return 0;
    });
}

// The header is `Pic[[7]]`: "[[" at 3 and "]]" at 6 give name "Pic" and id "7". Unlike a node's
// header, both may be empty.
int ScriptTextReader::ReadBinary(ScriptSaveBinary& binary)
{
    binary.Clear();
    return ReadBody(binary.Contents(), [&]() {
        const std::size_t open = Find(kBinaryOpen);
        if (open == std::string::npos) {
            Trace("'[[' nicht gefunden");
            return 1;
        }
        binary.SetName(std::string(Rest().substr(0, open)));
        binary.SetHeaderLine(lineCounter_);
        const std::size_t close = Find(kBinaryClose, open + 2);
        if (close == std::string::npos) {
            Trace("']]' nicht gefunden");
            return 1;
        }
        binary.SetId(std::string(Rest().substr(open + 2, close - open - 2)));
        binary.SetInScriptFile(owner_, false);
        Consume(close + 2);
        return 0;
    });
}

// Reads `Size(10,20);`: the comma completes "10", while "20" waits in `pending` until the ";" is
// seen. `A();` adds one empty value. A line may break after "(", a comma or ")", but not inside a
// value. Blanks at the start of a value are skipped, so one that matters is written `\_`.
int ScriptTextReader::ReadAttribute(ScriptSaveAttribute& attribute)
{
    bool named = false;
    bool closed = false;
    std::string pending;
    // Each value is unescaped as it is complete, so that an attribute cut
    // short by the end of the file still holds readable texts.
    const auto add = [&](std::string& value) {
        if (value.find('\\') != std::string::npos)
            attribute.AddValue(Unescape(value));
        else
            attribute.AddValue(value);
        value.clear();
    };
    const auto finish = [&](int result) {
        attribute.ShrinkToFit();
        return result;
    };
    for (;;) {
        if (Rest().empty() && !NextNonEmptyLine()) {
            // Values ended by a comma are kept; one still in `pending` is not added.
            endedInside_ = true;
            return finish(0);
        }
        if (!named) {
            // The name ends at the first "(" of the real text, even one behind a backslash.
            const std::size_t open = Find(kAttributeOpen, 0, true);
            if (open == std::string::npos) {
                Trace("'(' nicht gefunden");
                return finish(1);
            }
            attribute.SetName(Rest().substr(0, open));
            attribute.SetLine(lineCounter_);
            named = true;
            Consume(open + 1);
        }
        while (!closed && !Rest().empty()) {
            if (MaskedRest().starts_with(')')) {
                Consume(1);
                closed = true;
                break;
            }
            const std::size_t comma = Find(kComma);
            if (comma != std::string::npos) {
                pending.append(Rest().substr(0, comma));
                add(pending);
                Consume(comma + 1);
                continue;
            }
            const std::size_t close = Find(kClose);
            if (close == std::string::npos) {
                // Names the line where the attribute began, since the trace's own line number may
                // be further down.
                Trace("Scriptfehler in Zeile " + std::to_string(attribute.GetLine()) + ".')' nicht gefunden");
                return finish(1);
            }
            pending.append(Rest().substr(0, close));
            Consume(close);
        }
        // The ";" may stand on a later line than the ")".
        if (!closed || Rest().empty())
            continue;
        if (!Rest().starts_with(';')) {
            Trace("';' nicht gefunden");
            return finish(1);
        }
        add(pending);
        Consume(1);
        return finish(0);
    }
}

} // namespace orvex
