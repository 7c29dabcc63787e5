/*
 * Turns a tree of nodes, attachments and attributes into indented text, with one output write per
 * line. WriteNode and WriteBinary differ only in the header they build; both pass it to
 * WriteBlock, which calls back into them for nested contents. Each line is assembled in the shared
 * buffer line_, which the next line overwrites, so nothing may rely on its content across a call
 * that writes.
 */
#include "script/ScriptTextWriter.h"

#include "script/ScriptOutput.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

// Doubling the backslash keeps an escape-like pair in the value apart from a real escape. The
// value a b,c becomes a\_b\,c.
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
                // Steps over the LF already covered by this escape; otherwise it would add a
                // second \n.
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

bool ScriptTextWriter::WriteAttribute(const ScriptSaveAttribute& attribute, const std::string& indentation)
{
    line_.assign(indentation);
    line_.append(attribute.NameView());
    line_ += '(';
    bool first = true;
    // Commas inside a value are escaped, so a bare one is a separator: the values x,y and z give
    // x\,y,z. Without values the parentheses stay empty.
    attribute.ForEachValue([&](std::string_view value) {
        if (!first)
            line_ += ',';
        first = false;
        line_.append(Escape(value));
    });
    line_.append(");\r\n");
    return out_.Write(line_);
}

bool ScriptTextWriter::WriteNode(const ScriptSaveObject& node, const std::string& indentation)
{
    return WriteBlock(node.GetKeyword() + "[" + node.GetVersion() + "]", node.Contents(), indentation);
}

bool ScriptTextWriter::WriteBinary(const ScriptSaveBinary& binary, const std::string& indentation)
{
    return WriteBlock(binary.GetName() + "[[" + binary.GetId() + "]]", binary.Contents(), indentation);
}

bool ScriptTextWriter::WriteBlock(std::string_view header, const ScriptNodeContents& contents,
                                  const std::string& indentation)
{
    if (!Line(indentation, header) || !Line(indentation, "{"))
        return false;
    const std::string inner = indentation + "  ";
    // The closing brace is written only after the contents report success.
    return contents.ForEach([&](const ScriptSaveAttribute& attribute) { return WriteAttribute(attribute, inner); },
                            [&](const ScriptSaveBinary& binary) { return WriteBinary(binary, inner); },
                            [&](const ScriptSaveObject& child) { return WriteNode(child, inner); })
        && Line(indentation, "}");
}

} // namespace orvex
