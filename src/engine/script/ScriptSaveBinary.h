#pragma once

#include "script/ScriptNodeContents.h"
#include "script/ScriptSaveAttribute.h"
#include "script/ScriptSaveObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// A binary attachment of a script object node: a named block of bytes
/// (for example an image) that travels inside the script file, behind the
/// script, and is found again through a directory at the end of the file
/// and checked with its MD5 digest. Like a node it carries attributes,
/// nested attachments and child nodes (ScriptNodeContents).
///
/// Its data lies in one of four places (State): nowhere, in the script file
/// it was loaded from, in a file of its own, or in memory. Data in the
/// script file moves into a temporary file (exclusive, mode 0600) the first
/// time GetFilePath is asked or the tree is saved; that file belongs to the
/// attachment and is deleted with it.
class ScriptSaveBinary {
public:
    enum class State { None = 0, InScriptFile = 1, File = 2, Memory = 4 };

    /// A new attachment with a freshly generated identifier and no data.
    explicit ScriptSaveBinary(std::string name = {});
    virtual ~ScriptSaveBinary();

    ScriptSaveBinary(const ScriptSaveBinary&) = delete;
    ScriptSaveBinary& operator=(const ScriptSaveBinary&) = delete;

    /// Deletes attributes, child nodes and nested attachments (in that
    /// order), frees the data, deletes an owned data file, and resets the
    /// state to None.
    void Clear();

    /// A path to a file holding the data: the data file in state File; in
    /// state InScriptFile the data is first extracted into a new temporary
    /// file, which becomes the attachment's own (state File). Empty when
    /// there is no such file or the extraction failed.
    std::string GetFilePath();

    /// Writes the data to a new file `target`. None, and Memory without
    /// data, succeed without creating a file. Data from a script file is
    /// checked against its digest; a mismatch is a failure and `target`
    /// stays as written.
    bool ExtractTo(const std::string& target) const;

    /// Deep copy of `other` after clearing this one: attributes, nested
    /// attachments, children, name, identifier. Data in a file or a script
    /// file is extracted into a temporary file of the copy's own; memory
    /// data is copied. The copy has no owner.
    virtual void CopyFrom(const ScriptSaveBinary& other);

    /// Gives the attachment `bytes` as its data (state Memory).
    void SetData(std::string bytes);
    /// Makes the file at `path` the data (state File). With `takeOwnership`
    /// the file is deleted together with the attachment.
    void SetDataFile(std::string path, bool takeOwnership = false);

    State GetState() const { return state_; }
    /// The data in state Memory; empty otherwise.
    const std::string& GetData() const { return data_; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// 32 upper-case hexadecimal digits.
    const std::string& GetId() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    int GetHeaderLine() const { return headerLine_; }
    void SetHeaderLine(int line) { headerLine_ = line; }
    /// The root node through which the attachment was loaded; null for a
    /// new attachment and a copy.
    const ScriptSaveObject* GetOwner() const { return owner_; }
    bool IsFromBinaryFile() const { return fromBinaryFile_; }
    bool OwnsFile() const { return ownsFile_; }

    /// Marks the data as lying in `owner`'s script file (set by the
    /// readers).
    void SetInScriptFile(ScriptSaveObject* owner, bool fromBinaryFile);

    ScriptSaveAttribute& AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute);
    ScriptSaveBinary& AddBinary(std::unique_ptr<ScriptSaveBinary> binary);
    ScriptSaveObject& AddObject(std::unique_ptr<ScriptSaveObject> child);

    int GetAttributeCount() const { return contents_.GetAttributeCount(); }
    int GetBinaryCount() const { return contents_.GetBinaryCount(); }
    int GetObjectCount() const { return contents_.GetObjectCount(); }
    /// 0-based; each throws std::out_of_range outside its count.
    ScriptSaveAttribute& GetAttribute(int index) { return contents_.GetAttribute(index); }
    const ScriptSaveAttribute& GetAttribute(int index) const { return contents_.GetAttribute(index); }
    ScriptSaveBinary& GetBinary(int index) { return contents_.GetBinary(index); }
    const ScriptSaveBinary& GetBinary(int index) const { return contents_.GetBinary(index); }
    ScriptSaveObject& GetObject(int index) { return contents_.GetObject(index); }
    const ScriptSaveObject& GetObject(int index) const { return contents_.GetObject(index); }

    /// The attributes, nested attachments and children together; walk them
    /// with ForEach.
    ScriptNodeContents& Contents() { return contents_; }
    const ScriptNodeContents& Contents() const { return contents_; }

    /// Record tags of the binary form.
    static constexpr std::string_view kBeginTag = "BS";
    static constexpr std::string_view kEndTag = "BE";

private:
    friend class ScriptSaveObject;

    /// A new temporary file for an attachment's data in the temporary
    /// folder of the tree `owner` (/tmp without one); empty on failure.
    static std::string NewTempPath(const ScriptSaveObject* owner);
    bool ExtractFromScriptFile(const std::string& target) const;
    void CopyContent(const ScriptSaveBinary& other);

    ScriptSaveObject* owner_ = nullptr;
    std::string name_;
    std::string id_;
    ScriptNodeContents contents_;
    int headerLine_ = 0;
    State state_ = State::None;
    std::string filePath_;
    std::string data_;
    bool ownsFile_ = false;
    bool fromBinaryFile_ = false;
};

} // namespace orvex
