#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex {

class ScriptNodeContents;
class ScriptSaveAttribute;
class ScriptSaveBinary;
class ScriptSaveObject;

/// Reads the object stream of a script file in binary form into its root
/// node: node, attribute and attachment records with zero-terminated texts
/// and little-endian 32-bit counts, read in blocks through the node's
/// TransformReadBlock. Records inside a node or an attachment may come in
/// any order until the end tag. Every count and length is checked against
/// the bytes the stream still holds.
class ScriptBinaryReader {
public:
    /// Returned by Read when a text is not valid UTF-8 and `windows1252`
    /// was not set; the caller clears the node and reads again with it.
    static constexpr int kNotUtf8 = -1000;

    /// `file` is the open script file; the stream starts at byte 10.
    ScriptBinaryReader(ScriptSaveObject& root, std::FILE* file) : root_(root), file_(file) {}

    /// 0 on success, -1 on a damaged or short stream or a read failure.
    int Read(bool windows1252);

private:
    bool Fill();
    bool Need(std::size_t count);
    bool Tag(std::string& tag);
    bool Text(std::string& text);
    bool Count(std::uint32_t& value);
    int ReadNode(ScriptSaveObject& node, int depth);
    int ReadAttribute(ScriptSaveAttribute& attribute);
    int ReadBinary(ScriptSaveBinary& binary, int depth);
    int ReadItems(ScriptNodeContents& contents, std::string_view endTag, int depth);

    ScriptSaveObject& root_;
    std::FILE* file_;
    bool windows1252_ = false;
    bool notUtf8_ = false;
    std::uint64_t streamLeft_ = 0; ///< stream bytes not yet read from the file
    std::string buffer_;           ///< transformed bytes
    std::size_t pos_ = 0;          ///< first unparsed byte of buffer_
};

} // namespace orvex
