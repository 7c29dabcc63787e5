#pragma once

#include "platform/FileError.h"
#include "platform/WriteFaults.h"
#include "script/ScriptNodeContents.h"
#include "script/ScriptSaveAttribute.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex {

class Notifier;
class ScriptSaveBinary;
class ScriptOutput;

/// A node of a script object tree: a keyword, a version and its contents,
/// an ordered list of attributes, one of binary attachments and one of
/// child nodes (ScriptNodeContents). Layout objects and the material export
/// build such trees to save themselves and walk them after loading.
///
/// A node owns everything it lists. `Load` reads a file in text or binary
/// form; `Save` writes the text form, with the attachments' data and their
/// directory behind the script when the tree carries any. Both return the
/// library's result codes: 0 success, -1 a file that cannot be opened or
/// written (or attachment data that cannot be written or located), 1 a
/// syntax error in the text form.
class ScriptSaveObject {
public:
    explicit ScriptSaveObject(std::string keyword = {}, std::string version = {});
    virtual ~ScriptSaveObject();

    ScriptSaveObject(const ScriptSaveObject&) = delete;
    ScriptSaveObject& operator=(const ScriptSaveObject&) = delete;

    /// Reads the file at `path` into this node, after clearing it. A file
    /// that starts with one of BinarySignatures() is read in binary form,
    /// any other as text. Text that is not valid UTF-8 is read as
    /// Windows-1252.
    ///
    /// Result: 0 read, 1 a script error (reported to the diagnostic trace of
    /// `notifier` with its line; what was read before it stays), -1 the file cannot be
    /// read. Only regular files are read, of at most kMaxFileBytes (a larger
    /// one gives -1 and a trace line); a text line longer than
    /// ScriptLineSource::kMaxLineBytes ends the read with 1 and a trace line.
    /// Bounded so, the tree takes about ten times the file's size at most
    /// for attributes, more for a file of nothing but empty nodes.
    virtual int Load(const std::string& path, Notifier& notifier);

    /// The largest script file Load reads.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

    /// Writes this node's tree to `path` in text form (UTF-8, CR LF). The
    /// old file is replaced only when everything was written; a failed save
    /// leaves it as it was. Saving over the file the tree was loaded from
    /// keeps every attachment. Empty when saved, otherwise the file and why
    /// not. A name ending in ".xml" is saved in text form too, and
    /// `notifier` tells the user so. `faults` is a test's full disk (see
    /// WriteFaults).
    virtual SaveResult Save(const std::string& path, Notifier& notifier, WriteFaults* faults = nullptr);

    /// Appends `child` (taken over) at the end of the children; returns it.
    ScriptSaveObject& AddObject(std::unique_ptr<ScriptSaveObject> child);
    /// Appends `attribute` (taken over) at the end of the attributes;
    /// returns it.
    ScriptSaveAttribute& AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute);
    /// Appends `binary` (taken over) at the end of the attachments; returns
    /// it.
    ScriptSaveBinary& AddBinary(std::unique_ptr<ScriptSaveBinary> binary);

    int GetObjectCount() const { return contents_.GetObjectCount(); }
    /// Child `index`, 0-based; throws std::out_of_range outside the count.
    ScriptSaveObject& GetObject(int index) { return contents_.GetObject(index); }
    const ScriptSaveObject& GetObject(int index) const { return contents_.GetObject(index); }

    int GetAttributeCount() const { return contents_.GetAttributeCount(); }
    /// Attribute `index`, 0-based; throws std::out_of_range outside the
    /// count.
    ScriptSaveAttribute& GetAttribute(int index) { return contents_.GetAttribute(index); }
    const ScriptSaveAttribute& GetAttribute(int index) const { return contents_.GetAttribute(index); }

    int GetBinaryCount() const { return contents_.GetBinaryCount(); }
    /// Attachment `index`, 0-based; throws std::out_of_range outside the
    /// count.
    ScriptSaveBinary& GetBinary(int index) { return contents_.GetBinary(index); }
    const ScriptSaveBinary& GetBinary(int index) const { return contents_.GetBinary(index); }

    /// The first attribute whose name matches `name` (IsName), or null.
    const ScriptSaveAttribute* FindAttribute(std::string_view name) const { return contents_.FindAttribute(name); }

    /// The attributes, attachments and children together; walk them with
    /// ForEach.
    ScriptNodeContents& Contents() { return contents_; }
    const ScriptNodeContents& Contents() const { return contents_; }

    std::string GetKeyword() const { return keyword_; }
    std::string GetVersion() const { return version_; }
    void SetKeyword(std::string keyword) { keyword_ = std::move(keyword); }
    void SetVersion(std::string version) { version_ = std::move(version); }

    /// The stored keyword, upper-cased and trimmed of blanks at both ends,
    /// equals `name` upper-cased; `name` itself is not trimmed.
    bool IsKeyword(std::string_view name) const;

    /// Deletes all attributes, all children and all attachments, in that
    /// order.
    void Clear() { contents_.Clear(); }

    /// Deep copy of `other` into this node (after clearing it): attributes,
    /// attachments (each with a temporary file of its own for its data),
    /// children made through CreateObject, keyword, version, signature and
    /// header line. The file path is not copied.
    virtual void CopyFrom(const ScriptSaveObject& other);

    /// A new empty node; CopyFrom makes child copies through it.
    virtual std::unique_ptr<ScriptSaveObject> CreateObject() const;

    /// The first 10 bytes of the file last loaded, as text; empty on a new
    /// node.
    const std::string& GetSignature() const { return signature_; }
    /// The file last loaded into this node; attachments read from it fetch
    /// their data from it.
    const std::string& GetFilePath() const { return filePath_; }
    /// The folder in which the attachments of this tree keep the data they
    /// move out of the file they were loaded from (/tmp unless set; the
    /// loader sets the program's own).
    const std::string& GetTempFolder() const { return tempFolder_; }
    void SetTempFolder(std::string folder) { tempFolder_ = std::move(folder); }
    /// The line at which the text reader found this node's header; 0 on a
    /// built node. Diagnostics only.
    int GetHeaderLine() const { return headerLine_; }
    void SetHeaderLine(int line) { headerLine_ = line; }

    /// True when the text last read into this node ended inside a node or
    /// attribute that had begun (ScriptTextReader::EndedInside): a file cut
    /// short, whose load still returned 0 with what it held. False after a
    /// complete text, a file in binary form and on a new node.
    bool EndedInside() const { return endedInside_; }

    /// Signatures that mark a file in binary form; a new node holds
    /// "SSO_BINARY". The first one is the one a binary file starts with.
    std::vector<std::string>& BinarySignatures() { return binarySignatures_; }
    const std::vector<std::string>& BinarySignatures() const { return binarySignatures_; }

    /// Reads a script in text form from memory into this node (after
    /// clearing it); same result codes and traces as Load. Attachments
    /// found in it have no file to fetch their data from.
    int LoadText(std::string_view text, Notifier& notifier);
    /// The text form of this node's tree without any attachment data, with
    /// CR LF line ends.
    std::string SaveText() const;

    /// Record tags of the binary form.
    static constexpr std::string_view kBeginTag = "OS";
    static constexpr std::string_view kEndTag = "OE";
    /// Stored data moves in blocks of at most this many bytes.
    static constexpr std::size_t kBlockSize = 64000;
    /// Stored hexadecimal data breaks its line after this many bytes.
    static constexpr int kHexLineLimit = 1000;

protected:
    /// Receives each raw block of the object stream read from a file in
    /// binary form and returns the block to parse; this class returns it
    /// unchanged. A subclass can decrypt or unpack here.
    virtual std::string TransformReadBlock(std::string_view block);

    /// Resets the binary reader's state before an object stream is read.
    virtual void BeginBinaryRead();

    /// Writes `count` bytes of attachment data to `out` as stored data:
    /// raw when `binary`, else as upper-case hexadecimal digits with a line
    /// break after the 1001st byte and every further 1000 bytes. Adds the
    /// number of bytes it put into the file to `written`. False when the
    /// output fails.
    virtual bool WriteBinaryData(ScriptOutput& out, const unsigned char* bytes, std::size_t count,
                                 std::size_t& written, bool binary);

    /// Reads at most kBlockSize stored bytes of the `remaining` ones from
    /// `file`, decodes them into `block` and lowers `remaining`. In text
    /// form only "0"-"9" and "A"-"F" count as digits; anything else is
    /// skipped, and a digit left over at the end of a block is kept for the
    /// next one. False on a read failure or a short read.
    virtual bool ReadBinaryData(std::FILE* file, std::size_t& remaining, std::string& block, bool binary);

    /// Starts the line counter of a new attachment's hexadecimal data.
    virtual void ResetHexLine();

    /// Hooks that do nothing here: after the data of each attachment has
    /// been written, before and after an attachment's data is extracted
    /// from a script file, and after a file in binary form has been read.
    virtual void OnBinaryDataWritten() {}
    virtual void OnBeforeExtract() {}
    virtual void OnAfterExtract() {}
    virtual void OnBinaryFileRead() {}

private:
    friend class ScriptSaveBinary;
    friend class ScriptBinaryReader;

    void ResetForLoad();
    int LoadTextFile(std::FILE* file, Notifier& notifier);
    int LoadBinaryFile(std::FILE* file);
    int WriteAttachments(ScriptOutput& out, const std::vector<ScriptSaveBinary*>& binaries);

    std::string signature_;
    int headerLine_ = 0;
    bool endedInside_ = false;
    ScriptNodeContents contents_;
    std::string version_;
    std::string keyword_;
    std::vector<std::string> binarySignatures_;
    std::string filePath_;
    std::string tempFolder_ = "/tmp";
    int hexLine_ = 0;
    int pendingNibble_ = -1;
};

} // namespace orvex
