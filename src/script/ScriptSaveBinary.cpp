/*
 * Holds the bytes of one attachment in memory, in a file or still inside a script file, and brings
 * them to a target path from any of these places. state_ decides which of data_, filePath_ and
 * owner_ is read, and ownsFile_ whether the file at filePath_ is deleted when it is replaced or
 * cleared. GetFilePath and CopyFrom fill a fresh temporary file through ExtractTo, which leaves
 * the script file case to ExtractFromScriptFile. If that fails they end in State::File with an
 * empty path, and from then on GetFilePath returns an empty path and ExtractTo returns false.
 */
#include "script/ScriptSaveBinary.h"

#include "platform/TempFiles.h"
#include "script/AttachmentDirectory.h"

#include "script/ScriptListAccess_p.h"

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

using detail::Append;
using detail::At;
using detail::FilePtr;

// An empty path counts as no file, which is how a failed extraction is recorded. Folders and
// devices do not pass; a link to a regular file does, because stat follows it.
bool FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

ScriptSaveBinary::ScriptSaveBinary(std::string name) : name_(std::move(name)), id_(NewGuidHex()) {}

ScriptSaveBinary::~ScriptSaveBinary() { Clear(); }

// Leaves owner_, name_, id_ and headerLine_ alone; CopyFrom sets those itself afterwards.
void ScriptSaveBinary::Clear()
{
    attributes_.clear();
    children_.clear();
    binaries_.clear();
    data_.clear();
    data_.shrink_to_fit();
    // Has to come before filePath_ and ownsFile_ are reset, or the owned file would stay on disk
    // with nobody left to delete it.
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
    // When the path is the one already held, the file is about to be used again and must survive;
    // only the ownership changes.
    if (ownsFile_ && !filePath_.empty() && filePath_ != path)
        unlink(filePath_.c_str());
    data_.clear();
    filePath_ = std::move(path);
    ownsFile_ = takeOwnership;
    state_ = State::File;
}

void ScriptSaveBinary::SetInScriptFile(ScriptSaveObject* owner, bool fromBinaryFile)
{
    // Kept as a plain pointer and followed later by ExtractFromScriptFile, so the owner has to
    // live until the data has been fetched.
    owner_ = owner;
    fromBinaryFile_ = fromBinaryFile;
    state_ = State::InScriptFile;
}

ScriptSaveAttribute& ScriptSaveBinary::AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute)
{
    return Append(attributes_, std::move(attribute), "ScriptSaveBinary::AddAttribute");
}

ScriptSaveBinary& ScriptSaveBinary::AddBinary(std::unique_ptr<ScriptSaveBinary> binary)
{
    return Append(binaries_, std::move(binary), "ScriptSaveBinary::AddBinary");
}

ScriptSaveObject& ScriptSaveBinary::AddObject(std::unique_ptr<ScriptSaveObject> child)
{
    return Append(children_, std::move(child), "ScriptSaveBinary::AddObject");
}

ScriptSaveAttribute& ScriptSaveBinary::GetAttribute(int index) { return At(attributes_, index, "GetAttribute"); }
const ScriptSaveAttribute& ScriptSaveBinary::GetAttribute(int index) const
{
    return At(attributes_, index, "GetAttribute");
}
ScriptSaveBinary& ScriptSaveBinary::GetBinary(int index) { return At(binaries_, index, "GetBinary"); }
const ScriptSaveBinary& ScriptSaveBinary::GetBinary(int index) const { return At(binaries_, index, "GetBinary"); }
ScriptSaveObject& ScriptSaveBinary::GetObject(int index) { return At(children_, index, "GetObject"); }
const ScriptSaveObject& ScriptSaveBinary::GetObject(int index) const { return At(children_, index, "GetObject"); }

std::string ScriptSaveBinary::NewTempPath() { return CreateTempFile({}); }

// Only data in a file or a script file has a path; for State::None and State::Memory the result is
// empty and nothing is written. The first call on script file data extracts it and switches to
// State::File, so later calls return the same file.
std::string ScriptSaveBinary::GetFilePath()
{
    if (state_ == State::File)
        return FileExists(filePath_) ? filePath_ : std::string();
    if (state_ != State::InScriptFile)
        return {};
    std::string path = NewTempPath();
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

// State::None and empty memory data succeed without touching `target`, so a caller must not expect
// the file to have been created here.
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
        // Buffered bytes may reach the disk only at fclose, so its result counts as part of the
        // write. release() keeps FilePtr from closing the stream again.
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
            // A short read is either the end or a fault, and ferror tells which. A file of exactly
            // one block needs a second read that gets 0 bytes.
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
    const std::int64_t length = AttachmentDirectory::FileLength(in.get());
    // entry.offset counts back from the end of the file: with a length of 1000 and an offset of
    // 300, reading starts at byte 700.
    if (length < 0 || std::fseek(in.get(), static_cast<long>(length - static_cast<std::int64_t>(entry.offset)), SEEK_SET) != 0)
        return false;
    FilePtr out(std::fopen(target.c_str(), "wb"));
    if (!out)
        return false;
    // The early returns all lie above this call, so OnAfterExtract follows it even when the loop
    // stops on an error.
    owner_->OnBeforeExtract();
    owner_->ResetHexLine();
    Md5Digest md5;
    std::size_t remaining = static_cast<std::size_t>(entry.storedSize);
    std::string block;
    bool ok = true;
    while (ok && remaining > 0) {
        // The loop does not lower `remaining` itself; it relies on ReadBinaryData to do so. An
        // empty block is no error and just leads to the next call.
        ok = owner_->ReadBinaryData(in.get(), remaining, block, fromBinaryFile_);
        if (ok && !block.empty()) {
            md5.Update(block.data(), block.size());
            ok = std::fwrite(block.data(), 1, block.size(), out.get()) == block.size();
        }
    }
    owner_->OnAfterExtract();
    if (std::fclose(out.release()) != 0)
        ok = false;
    // The digest can be compared only after the last block is written, so on false the target may
    // hold wrong data; GetFilePath and CopyFrom delete it.
    return ok && md5.FinalHex() == entry.digest;
}

// Appends to the lists, so CopyFrom calls Clear first. State and data are left to CopyFrom.
void ScriptSaveBinary::CopyContent(const ScriptSaveBinary& other)
{
    for (const auto& attribute : other.attributes_) {
        auto copy = std::make_unique<ScriptSaveAttribute>();
        copy->CopyFrom(*attribute);
        attributes_.push_back(std::move(copy));
    }
    for (const auto& binary : other.binaries_) {
        auto copy = std::make_unique<ScriptSaveBinary>();
        copy->CopyFrom(*binary);
        binaries_.push_back(std::move(copy));
    }
    headerLine_ = other.headerLine_;
    for (const auto& child : other.children_) {
        auto copy = child->CreateObject();
        copy->CopyFrom(*child);
        children_.push_back(std::move(copy));
    }
    name_ = other.name_;
    id_ = other.id_;
    fromBinaryFile_ = other.fromBinaryFile_;
}

void ScriptSaveBinary::CopyFrom(const ScriptSaveBinary& other)
{
    if (&other == this)
        return;
    Clear();
    // The copy does not need the script file: its data is extracted below through the owner of
    // `other`.
    owner_ = nullptr;
    CopyContent(other);
    if (other.state_ == State::File || other.state_ == State::InScriptFile) {
        // The copy gets a file of its own. When the data cannot be
        // extracted (digest mismatch, missing file) it gets none, so that a
        // save of the copy fails rather than storing damaged data under a
        // fresh digest.
        std::string path = NewTempPath();
        if (!path.empty() && !other.ExtractTo(path)) {
            unlink(path.c_str());
            path.clear();
        }
        state_ = State::File;
        filePath_ = std::move(path);
        ownsFile_ = true;
        return;
    }
    state_ = other.state_;
    filePath_ = other.filePath_;
    ownsFile_ = other.ownsFile_;
    data_ = other.data_;
}

} // namespace orvex
