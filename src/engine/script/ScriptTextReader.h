#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Notifier;

class ScriptNodeContents;
class ScriptSaveAttribute;
class ScriptSaveBinary;
class ScriptSaveObject;

/// The lines a ScriptTextReader reads, without their line ends.
///
/// A line ends at LF (a CR before it stays, the reader trims it), except in
/// an input whose first line break is a CR that no LF follows: there, as in
/// files of old Mac editors, a CR ends a line as CR LF and LF do, so that no
/// line of such a file holds a line break. In all other input a CR on its
/// own belongs to its line, because the writer keeps a lone CR of a value as
/// it is.
class ScriptLineSource {
public:
    /// The longest line a source hands out. A longer one throws
    /// LineTooLong instead of growing without bound.
    static constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;
    struct LineTooLong {};

    virtual ~ScriptLineSource() = default;
    /// The next line; false at the end of the input.
    virtual bool NextLine(std::string& line) = 0;

protected:
    /// '\n' or '\r' as the first line break of `text` shows; 0 when it
    /// cannot tell yet (no break, or a CR as the last byte) and more text
    /// may follow (`complete` false).
    static char LineEndOf(std::string_view text, bool complete);
    /// Where the first line of `text` ends under the decided line end: its
    /// CR or LF (npos: not in `text`). After a CR, an LF belongs to the same
    /// line end.
    std::size_t FindBreak(std::string_view text) const;

    char lineEnd_ = 0; ///< 0 until the first line break has been seen
};

/// Lines of a text held in memory.
class MemoryLineSource : public ScriptLineSource {
public:
    explicit MemoryLineSource(std::string_view text) : text_(text) {}
    bool NextLine(std::string& line) override;

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

/// A list of lines with a running index.
class LineListSource : public ScriptLineSource {
public:
    explicit LineListSource(const std::vector<std::string>& lines) : lines_(lines) {}
    bool NextLine(std::string& line) override;

private:
    const std::vector<std::string>& lines_;
    std::size_t index_ = 0;
};

/// Lines of an open file, read in blocks. The file stays the caller's.
class FileLineSource : public ScriptLineSource {
public:
    explicit FileLineSource(std::FILE* file) : file_(file) {}
    bool NextLine(std::string& line) override;
    /// True when reading stopped because the file could not be read.
    bool Failed() const { return failed_; }

private:
    std::FILE* file_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool lfAfterCr_ = false; ///< the last line ended with the block's last byte, a CR
};

/// Reads the text form of script object trees: one reader with a line
/// counter and the unread rest of the current line, shared down the
/// recursion. Structural characters are searched in a masked copy of the
/// current text in which escape pairs are neutral. The rest of the line is
/// a cursor into the line, and every search remembers where it found its
/// character, so that a line of many items is read in time linear in its
/// length. Errors are reported to
/// the diagnostic trace with the current line and end the whole read with
/// result 1; the end of the input is never an error (result 0, everything
/// read so far stays).
///
/// Lines must be UTF-8; with `windows1252` each line is decoded from that
/// code page first. Without it, the first line that is not valid UTF-8
/// throws NotUtf8, so that the caller can start again in Windows-1252.
class ScriptTextReader {
public:
    struct NotUtf8 {};

    /// Script errors go to the trace of `notifier`, with their line.
    ScriptTextReader(ScriptLineSource& input, ScriptSaveObject* owner, Notifier& notifier, bool windows1252 = false)
        : input_(input), owner_(owner), notifier_(notifier), windows1252_(windows1252)
    {
    }

    /// Reads one node from the input into the empty `node`.
    int ReadNode(ScriptSaveObject& node);
    /// Reads one attribute into the empty `attribute`.
    int ReadAttribute(ScriptSaveAttribute& attribute);
    /// Reads the text block of an attachment into `binary`.
    int ReadBinary(ScriptSaveBinary& binary);

    int LineCounter() const { return lineCounter_; }
    /// True when the input ended inside a node, attachment or attribute
    /// that had begun: the text was cut short. The read still gives 0 and
    /// keeps what it read; a caller that needs the whole file asks here.
    bool EndedInside() const { return endedInside_; }

    /// The text with every escape pair (a doubled backslash first, then a
    /// backslash with one of []()"{},;_n) replaced by "--"; same length.
    static std::string Mask(std::string_view text);
    /// Undoes the writer's escaping of a value.
    static std::string Unescape(std::string_view value);
    /// Trims blank, tab, CR, LF, vertical tab and form feed at both ends.
    static std::string_view Trim(std::string_view text);

    /// Nodes nested deeper than this end the read with result 1, so that a
    /// hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 512;

private:
    /// Where a search of one needle last found it in the current line:
    /// the absolute position (npos: nowhere) and the position it searched
    /// from. Valid for a later search from at or after `from` as long as
    /// the found position has not been passed.
    struct Found {
        std::size_t from = std::string::npos;
        std::size_t at = std::string::npos;
    };
    enum Needle { kBinaryOpen, kOpen, kAttributeOpen, kComma, kClose, kBracketClose, kBinaryClose, kNeedles };

    template <class Header>
    int ReadBody(ScriptNodeContents& contents, Header readHeader);
    bool NextNonEmptyLine();
    void SetCurrent(std::string_view text);
    void Consume(std::size_t count);
    void Trace(const std::string& text) const;
    /// The unread rest of the current line, and its masked copy.
    std::string_view Rest() const { return std::string_view(current_).substr(pos_); }
    std::string_view MaskedRest() const { return std::string_view(masked_).substr(pos_); }
    /// The position of `needle` in MaskedRest() at or after `offset`;
    /// npos when there is none. For the attribute name's "(" the unmasked
    /// text is searched (`unmasked`).
    std::size_t Find(Needle needle, std::size_t offset = 0, bool unmasked = false);

    ScriptLineSource& input_;
    ScriptSaveObject* owner_;
    Notifier& notifier_;
    bool windows1252_;
    int lineCounter_ = 0;
    int depth_ = 0;
    bool endedInside_ = false;
    std::string current_;
    std::string masked_;
    std::size_t pos_ = 0;
    Found found_[kNeedles + 1];
    std::string line_;
};

} // namespace orvex
