/*
 * Holds an attachment's data and moves it between its places: memory, a file, and the script file
 * it was loaded from. SetInScriptFile only marks the data as lying there; GetFilePath or ExtractTo
 * fetches it later through the owner node, which supplies the file's path and decodes its blocks.
 * GetFilePath then switches the attachment to a file of its own, while ExtractTo leaves the state
 * as it is. ownsFile_ and filePath_ together decide whether Clear, SetData and SetDataFile delete
 * a file from disk.
 */
#include "script/ScriptSaveBinary.h"

#include "platform/TempFiles.h"
#include "script/AttachmentDirectory.h"

#include "script/ScriptListAccess_p.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

using detail::FilePtr;

bool FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

ScriptSaveBinary::ScriptSaveBinary(std::string name) : name_(std::move(name)), id_(NewGuidHex()) {}

ScriptSaveBinary::~ScriptSaveBinary() { Clear(); }

void ScriptSaveBinary::Clear()
{
    // Name, identifier and owner survive a Clear; CopyFrom replaces them itself.
    contents_.Clear();
    data_.clear();
    data_.shrink_to_fit();
    if (ownsFile_ && !filePath_.empty())
        unlink(filePath_.c_str());
    state_ = State::None;
    filePath_.clear();
    ownsFile_ = false;
}

void ScriptSaveBinary::SetData(std::string bytes)
{
    if (ownsFile_ && !filePath_.empty())
        unlink(filePath_.c_str());
    filePath_.clear();
    ownsFile_ = false;
    data_ = std::move(bytes);
    state_ = State::Memory;
}

void ScriptSaveBinary::SetDataFile(std::string path, bool takeOwnership)
{
    // Setting the current path again must not delete the file that is about to be the data.
    if (ownsFile_ && !filePath_.empty() && filePath_ != path)
        unlink(filePath_.c_str());
    data_.clear();
    filePath_ = std::move(path);
    ownsFile_ = takeOwnership;
    state_ = State::File;
}

void ScriptSaveBinary::SetInScriptFile(ScriptSaveObject* owner, bool fromBinaryFile)
{
    // Nothing is read yet. The owner is kept as a plain pointer and used at extraction, so it must
    // outlive this attachment for as long as the data stays in the script file.
    owner_ = owner;
    fromBinaryFile_ = fromBinaryFile;
    state_ = State::InScriptFile;
}

ScriptSaveAttribute& ScriptSaveBinary::AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute)
{
    return contents_.AddAttribute(std::move(attribute));
}

ScriptSaveBinary& ScriptSaveBinary::AddBinary(std::unique_ptr<ScriptSaveBinary> binary)
{
    return contents_.AddBinary(std::move(binary));
}

ScriptSaveObject& ScriptSaveBinary::AddObject(std::unique_ptr<ScriptSaveObject> child)
{
    return contents_.AddObject(std::move(child));
}

std::string ScriptSaveBinary::NewTempPath(const ScriptSaveObject* owner)
{
    return CreateTempFile({}, owner ? owner->GetTempFolder() : std::string());
}

std::string ScriptSaveBinary::GetFilePath()
{
    // The file is looked up on each call, so one that has vanished since gives an empty path.
    if (state_ == State::File)
        return FileExists(filePath_) ? filePath_ : std::string();
    if (state_ != State::InScriptFile)
        return {};
    std::string path = NewTempPath(owner_);
    if (!path.empty() && !ExtractTo(path)) {
        unlink(path.c_str());
        path.clear();
    }
    // Once asked, the data lives in a file of this attachment's own; a
    // failed extraction leaves it with none, so that a later save fails
    // instead of writing damaged data.
    state_ = State::File;
    filePath_ = std::move(path);
    ownsFile_ = true;
    data_.clear();
    return filePath_;
}

bool ScriptSaveBinary::ExtractTo(const std::string& target) const
{
    switch (state_) {
    case State::None:
        return true;
    case State::Memory: {
        if (data_.empty())
            return true;
        FilePtr out(std::fopen(target.c_str(), "wb"));
        if (!out)
            return false;
        for (std::size_t pos = 0; pos < data_.size(); pos += ScriptSaveObject::kBlockSize) {
            const std::size_t count = std::min(ScriptSaveObject::kBlockSize, data_.size() - pos);
            if (std::fwrite(data_.data() + pos, 1, count, out.get()) != count)
                return false;
        }
        // Buffered bytes may reach the disk only on closing, so the result of fclose counts as
        // well. release() keeps FilePtr from closing the file a second time.
        return std::fclose(out.release()) == 0;
    }
    case State::File: {
        if (!FileExists(filePath_))
            return false;
        FilePtr in(std::fopen(filePath_.c_str(), "rb"));
        if (!in)
            return false;
        FilePtr out(std::fopen(target.c_str(), "wb"));
        if (!out)
            return false;
        std::string block(ScriptSaveObject::kBlockSize, '\0');
        for (;;) {
            const std::size_t got = std::fread(block.data(), 1, block.size(), in.get());
            if (got > 0 && std::fwrite(block.data(), 1, got, out.get()) != got)
                return false;
            // A short read means either the end of the file or an error, and only ferror tells
            // them apart.
            if (got < block.size()) {
                if (std::ferror(in.get()))
                    return false;
                break;
            }
        }
        return std::fclose(out.release()) == 0;
    }
    case State::InScriptFile:
        return ExtractFromScriptFile(target);
    }
    return false;
}

bool ScriptSaveBinary::ExtractFromScriptFile(const std::string& target) const
{
    if (!owner_ || owner_->GetFilePath().empty())
        return false;
    FilePtr in(std::fopen(owner_->GetFilePath().c_str(), "rb"));
    if (!in)
        return false;
    AttachmentEntry entry;
    if (!AttachmentDirectory::Locate(in.get(), id_, fromBinaryFile_, entry))
        return false;
    // The entry's offset counts back from the end of the file: with a length of 5000 and an offset
    // of 1200, reading starts at 3800.
    const std::int64_t length = AttachmentDirectory::FileLength(in.get());
    if (length < 0 || std::fseek(in.get(), static_cast<long>(length - static_cast<std::int64_t>(entry.offset)), SEEK_SET) != 0)
        return false;
    FilePtr out(std::fopen(target.c_str(), "wb"));
    if (!out)
        return false;
    owner_->OnBeforeExtract();
    // The owner keeps a half-read hex pair between blocks, because the two digits of a byte can
    // fall into different blocks. The reset drops what an earlier extraction left, and two
    // extractions through one owner must not interleave.
    owner_->ResetHexLine();
    Md5Digest md5;
    // Counts bytes as stored, which in the text form are hex digits and line breaks, not the
    // decoded bytes.
    std::size_t remaining = static_cast<std::size_t>(entry.storedSize);
    std::string block;
    bool ok = true;
    while (ok && remaining > 0) {
        ok = owner_->ReadBinaryData(in.get(), remaining, block, fromBinaryFile_);
        // A block holding nothing but line breaks decodes to nothing and is no error. The digest
        // covers the decoded bytes.
        if (ok && !block.empty()) {
            md5.Update(block.data(), block.size());
            ok = std::fwrite(block.data(), 1, block.size(), out.get()) == block.size();
        }
    }
    owner_->OnAfterExtract();
    if (std::fclose(out.release()) != 0)
        ok = false;
    return ok && md5.FinalHex() == entry.digest;
}

void ScriptSaveBinary::CopyContent(const ScriptSaveBinary& other)
{
    // Each child is copied into a node of its own kind.
    contents_.CopyFrom(other.contents_, nullptr);
    headerLine_ = other.headerLine_;
    name_ = other.name_;
    id_ = other.id_;
    fromBinaryFile_ = other.fromBinaryFile_;
}

void ScriptSaveBinary::CopyFrom(const ScriptSaveBinary& other)
{
    if (&other == this)
        return;
    // contents_.CopyFrom appends, so the old items have to be gone before CopyContent runs.
    Clear();
    owner_ = nullptr;
    CopyContent(other);
    if (other.state_ == State::File || other.state_ == State::InScriptFile) {
        // The copy gets a file of its own. When the data cannot be
        // extracted (digest mismatch, missing file) it gets none, so that a
        // save of the copy fails rather than storing damaged data under a
        // fresh digest.
        std::string path = NewTempPath(other.owner_);
        if (!path.empty() && !other.ExtractTo(path)) {
            unlink(path.c_str());
            path.clear();
        }
        // State File with an empty path marks missing data: GetFilePath then returns an empty path
        // and ExtractTo fails, whereas None would pass as an attachment without data.
        state_ = State::File;
        filePath_ = std::move(path);
        ownsFile_ = true;
        return;
    }
    // Only None and Memory get here, so no file has to be duplicated.
    state_ = other.state_;
    filePath_ = other.filePath_;
    ownsFile_ = other.ownsFile_;
    data_ = other.data_;
}

} // namespace orvex
