/*
 * Parses the binary object stream of a script into a tree of nodes, attributes and attachments by
 * recursive descent. Read first works out where the stream ends, then ReadNode and ReadItems call
 * each other down the tree while Tag, Text and Count take bytes from a shared buffer. Fill refills
 * that buffer block by block through the root node's transform and never reads past the stream's
 * end. A text that is not UTF-8 only sets a flag; the item loop notices it and stops, and Read
 * reports it so that the caller can start over in Windows-1252.
 */
#include "script/ScriptBinaryReader.h"

#include "platform/TextEncoding.h"
#include "script/AttachmentDirectory.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"
#include "script/ScriptTextReader.h"

#include <cstring>

namespace orvex {

namespace {

constexpr std::uint64_t kSignatureSize = 10;

} // namespace

int ScriptBinaryReader::Read(bool windows1252)
{
    // All parsing state is reset here, so the same reader can run a second time with the other
    // encoding.
    windows1252_ = windows1252;
    notUtf8_ = false;
    buffer_.clear();
    pos_ = 0;
    root_.BeginBinaryRead();

    const std::int64_t signed_length = AttachmentDirectory::FileLength(file_);
    if (signed_length < static_cast<std::int64_t>(kSignatureSize))
        return -1;
    const auto length = static_cast<std::uint64_t>(signed_length);
    // The object stream ends where the attachment data begins: the first
    // directory entry's offset counts from there to the end of the file.
    std::uint64_t streamLength = length - kSignatureSize;
    unsigned char tail[12];
    if (length >= kSignatureSize + 12 && AttachmentDirectory::ReadAt(file_, signed_length - 12, tail, sizeof tail)
        && std::memcmp(tail + 8, "<AB>", 4) == 0) {
        const std::uint64_t count = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (std::uint64_t(tail[3]) << 24);
        if (count == 0) {
            // An empty directory is just the 12-byte trailer, which is cut off the stream.
            streamLength = length - kSignatureSize - 12;
        } else {
            // Ensures that the seek to the first 72-byte record cannot land before the end of the
            // signature.
            if (count > (length - kSignatureSize - 12) / 72)
                return -1;
            unsigned char first[72];
            if (!AttachmentDirectory::ReadAt(file_, signed_length - 12 - static_cast<std::int64_t>(72 * count), first,
                                             sizeof first))
                return -1;
            const std::uint64_t offset =
                first[68] | (first[69] << 8) | (first[70] << 16) | (std::uint64_t(first[71]) << 24);
            if (offset > length - kSignatureSize)
                return -1;
            // With a length of 1000 and an offset of 300 the stream has 690 bytes, from byte 10 to
            // byte 699.
            streamLength = length - offset - kSignatureSize;
        }
    }
    // The look at the directory has moved the file position; from here on Fill reads sequentially
    // and relies on it.
    if (std::fseek(file_, static_cast<long>(kSignatureSize), SEEK_SET) != 0)
        return -1;
    streamLeft_ = streamLength;

    std::string tag;
    // The begin tag is consumed here, as ReadItems does for nested nodes, so ReadNode starts at
    // the keyword.
    if (!Tag(tag) || tag != ScriptSaveObject::kBeginTag)
        return -1;
    const int result = ReadNode(root_, 0);
    // Tested before the result, because ReadItems gives up with a plain -1 when the flag is set.
    if (notUtf8_)
        return kNotUtf8;
    return result;
}

bool ScriptBinaryReader::Fill()
{
    if (streamLeft_ == 0)
        return false;
    const std::size_t count =
        streamLeft_ < ScriptSaveObject::kBlockSize ? static_cast<std::size_t>(streamLeft_) : ScriptSaveObject::kBlockSize;
    std::string raw(count, '\0');
    if (std::fread(raw.data(), 1, count, file_) != count) {
        // After a failed read the stream counts as ended, so later calls fail without touching the
        // file.
        streamLeft_ = 0;
        return false;
    }
    streamLeft_ -= count;
    // Parsed bytes are dropped and the rest moves to the front, so any index into buffer_ taken
    // before a call to Fill is stale after it.
    buffer_.erase(0, pos_);
    pos_ = 0;
    buffer_ += root_.TransformReadBlock(raw);
    return true;
}

bool ScriptBinaryReader::Need(std::size_t count)
{
    // Loops because the requested bytes may take more than one block.
    while (buffer_.size() - pos_ < count)
        if (!Fill())
            return false;
    return true;
}

bool ScriptBinaryReader::Tag(std::string& tag)
{
    if (!Need(2))
        return false;
    tag.assign(buffer_, pos_, 2);
    pos_ += 2;
    return true;
}

bool ScriptBinaryReader::Text(std::string& text)
{
    std::size_t searchFrom = pos_;
    for (;;) {
        const std::size_t end = buffer_.find('\0', searchFrom);
        if (end != std::string::npos) {
            text.assign(buffer_, pos_, end - pos_);
            pos_ = end + 1;
            break;
        }
        // Kept relative to pos_ because Fill shifts the buffer. With pos_ 100 and a buffer of 160
        // bytes, 60 are scanned; after the refill pos_ is 0 and the search goes on at 60, so no
        // byte is searched twice.
        const std::size_t scanned = buffer_.size() - pos_;
        if (!Fill())
            return false;
        searchFrom = pos_ + scanned;
    }
    if (windows1252_)
        text = Windows1252ToUtf8(text);
    else if (!notUtf8_ && !IsValidUtf8(text))
        notUtf8_ = true;
    return true;
}

bool ScriptBinaryReader::Count(std::uint32_t& value)
{
    if (!Need(4))
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + pos_);
    // Lowest byte first: 02 01 00 00 gives 258.
    value = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    pos_ += 4;
    return true;
}

int ScriptBinaryReader::ReadItems(ScriptNodeContents& contents, std::string_view endTag, int depth)
{
    std::string tag;
    for (;;) {
        if (notUtf8_)
            return -1; // the caller starts over in Windows-1252
        if (!Tag(tag))
            return -1;
        int result = 0;
        if (tag == endTag)
            return 0;
        // Each item joins the tree before it is read, so after an error the tree holds a partly
        // filled item and must be cleared before another attempt.
        if (tag == ScriptSaveAttribute::kBeginTag)
            result = ReadAttribute(contents.AddAttribute(std::make_unique<ScriptSaveAttribute>()));
        else if (tag == ScriptSaveObject::kBeginTag)
            result = ReadNode(contents.AddObject(std::make_unique<ScriptSaveObject>()), depth + 1);
        else if (tag == ScriptSaveBinary::kBeginTag)
            result = ReadBinary(contents.AddBinary(std::make_unique<ScriptSaveBinary>()), depth + 1);
        else
            return -1;
        if (result != 0)
            return result;
    }
}

int ScriptBinaryReader::ReadNode(ScriptSaveObject& node, int depth)
{
    // Nodes and attachments share one depth count, starting at 0 for the root, which bounds the
    // recursion whatever the stream nests.
    if (depth >= ScriptTextReader::kMaxDepth)
        return -1;
    std::string text;
    if (!Text(text))
        return -1;
    node.SetKeyword(std::move(text));
    if (!Text(text))
        return -1;
    node.SetVersion(std::move(text));
    return ReadItems(node.Contents(), ScriptSaveObject::kEndTag, depth);
}

int ScriptBinaryReader::ReadAttribute(ScriptSaveAttribute& attribute)
{
    std::string text;
    if (!Text(text))
        return -1;
    attribute.SetName(std::move(text));
    std::uint32_t count = 0;
    if (!Count(count))
        return -1;
    // Each value takes at least its terminating zero: a count the rest of
    // the stream cannot hold is damage, not a reason to allocate.
    if (count > (buffer_.size() - pos_) + streamLeft_)
        return -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!Text(text))
            return -1;
        attribute.AddValue(std::move(text));
        text.clear();
    }
    std::string tag;
    // The end tag must follow the last value directly; a count that is too small or too large for
    // the values shows up here or as a failed text.
    if (!Tag(tag) || tag != ScriptSaveAttribute::kEndTag)
        return -1;
    return 0;
}

int ScriptBinaryReader::ReadBinary(ScriptSaveBinary& binary, int depth)
{
    if (depth >= ScriptTextReader::kMaxDepth)
        return -1;
    binary.Clear();
    std::string text;
    if (!Text(text))
        return -1;
    binary.SetName(std::move(text));
    if (!Text(text))
        return -1;
    binary.SetId(std::move(text));
    // The root is passed at every depth, not the node that directly encloses the attachment.
    binary.SetInScriptFile(&root_, true);
    return ReadItems(binary.Contents(), ScriptSaveBinary::kEndTag, depth);
}

} // namespace orvex
