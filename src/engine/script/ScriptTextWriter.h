#pragma once

#include <string>
#include <string_view>

namespace orvex {

class ScriptNodeContents;
class ScriptOutput;
class ScriptSaveAttribute;
class ScriptSaveBinary;
class ScriptSaveObject;

/// Writes script object trees in the text form: one header, brace or
/// attribute per line, two blanks of indentation per level, lines ended by
/// CR LF. Keywords, versions and names are written as they are; values are
/// escaped so that each attribute fits on one line.
class ScriptTextWriter {
public:
    explicit ScriptTextWriter(ScriptOutput& out) : out_(out) {}

    /// Writes `node` and its subtree with `indentation` before its lines.
    /// False when the output failed.
    bool WriteNode(const ScriptSaveObject& node, const std::string& indentation);
    bool WriteAttribute(const ScriptSaveAttribute& attribute, const std::string& indentation);
    /// The text block of an attachment: "name[[id]]", braces, and its
    /// attributes, attachments and nodes inside.
    bool WriteBinary(const ScriptSaveBinary& binary, const std::string& indentation);

    /// A value with its special characters escaped (backslash, blank,
    /// brackets, parentheses, double quote, braces, comma, line breaks).
    static std::string Escape(std::string_view value);

private:
    /// A header line, the opening brace, `contents` one level deeper and
    /// the closing brace.
    bool WriteBlock(std::string_view header, const ScriptNodeContents& contents, const std::string& indentation);
    bool Line(const std::string& indentation, std::string_view text);

    ScriptOutput& out_;
    std::string line_;
};

} // namespace orvex
