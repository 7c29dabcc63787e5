/*
 * Writes a tree of script objects as indented text to out_. WriteNode and WriteBinary call each
 * other and themselves down the tree, two blanks deeper per level, with attributes first, then
 * attachments, then child objects. The first failed write ends the whole walk, so the output may
 * stop in the middle of a node. Line and WriteAttribute build their text in the shared line_
 * buffer and hand it on at once.
 */
#include "script/ScriptTextWriter.h"

#include "script/ScriptOutput.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

// Puts a backslash before characters that have a meaning in the text form and gives blanks and
// line breaks codes of their own: `a b,(c)` becomes `a\_b\,\(c\)`. The escaped characters are
// ASCII, so the bytes of a multi-byte UTF-8 character pass unchanged.
std::string ScriptTextWriter::Escape(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + value.size() / 8 + 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\_"; break;
        case '[': out += "\\["; break;
        case ']': out += "\\]"; break;
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '"': out += "\\\""; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r':
            // CR LF is one line break; a CR on its own is written as it is.
            if (i + 1 < value.size() && value[i + 1] == '\n') {
                out += "\\n";
                // Skips the LF, which would otherwise be written as a second line break.
                ++i;
            } else {
                out += c;
            }
            break;
        default: out += c; break;
        }
    }
    return out;
}

bool ScriptTextWriter::Line(const std::string& indentation, std::string_view text)
{
    line_.assign(indentation);
    line_.append(text);
    line_.append("\r\n");
    return out_.Write(line_);
}

// Only the values are escaped; the name is written as it stands. Without values the line is
// `Name();`.
bool ScriptTextWriter::WriteAttribute(const ScriptSaveAttribute& attribute, const std::string& indentation)
{
    line_.assign(indentation);
    line_.append(attribute.GetName());
    line_ += '(';
    bool first = true;
    for (const std::string& value : attribute.Values()) {
        if (!first)
            line_ += ',';
        first = false;
        line_.append(Escape(value));
    }
    line_.append(");\r\n");
    return out_.Write(line_);
}

bool ScriptTextWriter::WriteNode(const ScriptSaveObject& node, const std::string& indentation)
{
    if (!Line(indentation, node.GetKeyword() + "[" + node.GetVersion() + "]") || !Line(indentation, "{"))
        return false;
    const std::string inner = indentation + "  ";
    for (int i = 0; i < node.GetAttributeCount(); ++i)
        if (!WriteAttribute(node.GetAttribute(i), inner))
            return false;
    for (int i = 0; i < node.GetBinaryCount(); ++i)
        if (!WriteBinary(node.GetBinary(i), inner))
            return false;
    for (int i = 0; i < node.GetObjectCount(); ++i)
        if (!WriteNode(node.GetObject(i), inner))
            return false;
    return Line(indentation, "}");
}

// The id stands in double brackets, where a node has its version in single ones. The attachment's
// bytes are not written here.
bool ScriptTextWriter::WriteBinary(const ScriptSaveBinary& binary, const std::string& indentation)
{
    if (!Line(indentation, binary.GetName() + "[[" + binary.GetId() + "]]") || !Line(indentation, "{"))
        return false;
    const std::string inner = indentation + "  ";
    for (int i = 0; i < binary.GetAttributeCount(); ++i)
        if (!WriteAttribute(binary.GetAttribute(i), inner))
            return false;
    for (int i = 0; i < binary.GetBinaryCount(); ++i)
        if (!WriteBinary(binary.GetBinary(i), inner))
            return false;
    for (int i = 0; i < binary.GetObjectCount(); ++i)
        if (!WriteNode(binary.GetObject(i), inner))
            return false;
    return Line(indentation, "}");
}

} // namespace orvex
