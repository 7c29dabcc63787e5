#include "script/ScriptSaveObject.h"

#include "platform/FileReading.h"
#include "platform/Notifier.h"
#include "platform/SafeFileWriter.h"
#include "platform/TextEncoding.h"
#include "script/AttachmentDirectory.h"
#include "script/ScriptBinaryReader.h"
#include "script/ScriptOutput.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptTextReader.h"
#include "script/ScriptTextWriter.h"

#include "script/ScriptListAccess_p.h"

namespace orvex {

namespace {

using detail::FilePtr;

// The attachments whose data follows the script, in the order it is
// written: those of the children (deeper nodes) first, then each attachment
// followed by what its own contents hold, by the same rule, so that the data
// of nested attachments is saved too.
void CollectBinaries(ScriptNodeContents& contents, std::vector<ScriptSaveBinary*>& out)
{
    for (int i = 0; i < contents.GetObjectCount(); ++i)
        CollectBinaries(contents.GetObject(i).Contents(), out);
    for (int i = 0; i < contents.GetBinaryCount(); ++i) {
        ScriptSaveBinary& binary = contents.GetBinary(i);
        out.push_back(&binary);
        CollectBinaries(binary.Contents(), out);
    }
}

} // namespace

ScriptSaveObject::ScriptSaveObject(std::string keyword, std::string version)
    : version_(std::move(version)), keyword_(std::move(keyword)), binarySignatures_{"SSO_BINARY"}
{
}

ScriptSaveObject::~ScriptSaveObject() { Clear(); }

ScriptSaveObject& ScriptSaveObject::AddObject(std::unique_ptr<ScriptSaveObject> child)
{
    return contents_.AddObject(std::move(child));
}

ScriptSaveAttribute& ScriptSaveObject::AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute)
{
    return contents_.AddAttribute(std::move(attribute));
}

ScriptSaveBinary& ScriptSaveObject::AddBinary(std::unique_ptr<ScriptSaveBinary> binary)
{
    return contents_.AddBinary(std::move(binary));
}

bool ScriptSaveObject::IsKeyword(std::string_view name) const
{
    std::string_view keyword = keyword_;
    while (!keyword.empty() && keyword.front() == ' ')
        keyword.remove_prefix(1);
    while (!keyword.empty() && keyword.back() == ' ')
        keyword.remove_suffix(1);
    return ToUpperAnsi(keyword) == ToUpperAnsi(name);
}

void ScriptSaveObject::CopyFrom(const ScriptSaveObject& other)
{
    if (&other == this)
        return;
    Clear();
    contents_.CopyFrom(other.contents_, this);
    headerLine_ = other.headerLine_;
    signature_ = other.signature_;
    keyword_ = other.keyword_;
    version_ = other.version_;
}

std::unique_ptr<ScriptSaveObject> ScriptSaveObject::CreateObject() const { return std::make_unique<ScriptSaveObject>(); }

std::string ScriptSaveObject::TransformReadBlock(std::string_view block) { return std::string(block); }

void ScriptSaveObject::BeginBinaryRead() { pendingNibble_ = -1; }

void ScriptSaveObject::ResetHexLine()
{
    hexLine_ = 0;
    pendingNibble_ = -1;
}

bool ScriptSaveObject::WriteBinaryData(ScriptOutput& out, const unsigned char* bytes, std::size_t count,
                                       std::size_t& written, bool binary)
{
    if (binary) {
        written += count;
        return out.Write(std::string_view(reinterpret_cast<const char*>(bytes), count));
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2 + (count / kHexLineLimit + 1) * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        // The line breaks after the 1001st byte and then after every
        // further 1000, counted over all blocks of one attachment.
        if (++hexLine_ > kHexLineLimit) {
            hexLine_ -= kHexLineLimit;
            text += "\r\n";
        }
    }
    written += text.size();
    return out.Write(text);
}

bool ScriptSaveObject::ReadBinaryData(std::FILE* file, std::size_t& remaining, std::string& block, bool binary)
{
    const std::size_t count = remaining < kBlockSize ? remaining : kBlockSize;
    std::string raw(count, '\0');
    if (std::fread(raw.data(), 1, count, file) != count)
        return false;
    remaining -= count;
    if (binary) {
        block = std::move(raw);
        return true;
    }
    block.clear();
    block.reserve(count / 2 + 1);
    for (const char c : raw) {
        int nibble;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else
            continue;
        if (pendingNibble_ < 0) {
            pendingNibble_ = nibble;
        } else {
            block += static_cast<char>((pendingNibble_ << 4) | nibble);
            pendingNibble_ = -1;
        }
    }
    return true;
}

void ScriptSaveObject::ResetForLoad()
{
    // Only the later file's content may remain, so the texts of the node
    // itself go as well as its lists.
    Clear();
    keyword_.clear();
    version_.clear();
    headerLine_ = 0;
    endedInside_ = false;
}

int ScriptSaveObject::Load(const std::string& path, Notifier& notifier)
{
    ResetForLoad();
    // One open for both forms, of a regular file only: a FIFO in the file's
    // place would block the load, a device such as /dev/zero would feed it
    // without end, and a second open could meet another file.
    std::uint64_t size = 0;
    FilePtr file(OpenRegularFile(path, &size));
    if (!file)
        return -1;
    if (size > kMaxFileBytes) {
        notifier.Trace(0, "Die Datei " + path + " wird nicht gelesen: " + FileTooLargeReason(size, kMaxFileBytes) + ".");
        return -1;
    }
    filePath_ = path;
    char head[10];
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    signature_.clear();
    if (got == sizeof head) {
        signature_.assign(head, sizeof head);
        for (const std::string& binarySignature : binarySignatures_) {
            if (binarySignature == signature_) {
                ScriptBinaryReader reader(*this, file.get());
                int result = reader.Read(false);
                if (result == ScriptBinaryReader::kNotUtf8) {
                    ResetForLoad();
                    ScriptBinaryReader again(*this, file.get());
                    result = again.Read(true);
                }
                file.reset();
                OnBinaryFileRead();
                return result;
            }
        }
    }
    return LoadTextFile(file.get(), notifier);
}

namespace {

int TraceLineTooLong(const ScriptTextReader& reader, Notifier& notifier)
{
    notifier.Trace(reader.LineCounter() + 1,
                   "Die Zeile ist länger als " + std::to_string(ScriptLineSource::kMaxLineBytes >> 20)
                       + " MiB; der Rest der Datei wird nicht gelesen.");
    return 1;
}

} // namespace

int ScriptSaveObject::LoadTextFile(std::FILE* file, Notifier& notifier)
{
    // The texts are decided on as a whole: one line that is not UTF-8 makes
    // the reader start over with every line read as Windows-1252.
    for (const bool windows1252 : {false, true}) {
        std::rewind(file);
        FileLineSource lines(file);
        ScriptTextReader reader(lines, this, notifier, windows1252);
        try {
            const int result = reader.ReadNode(*this);
            if (lines.Failed())
                return -1;
            endedInside_ = reader.EndedInside();
            return result;
        } catch (const ScriptTextReader::NotUtf8&) {
            ResetForLoad();
        } catch (const ScriptLineSource::LineTooLong&) {
            return TraceLineTooLong(reader, notifier);
        }
    }
    return -1;
}

int ScriptSaveObject::LoadText(std::string_view text, Notifier& notifier)
{
    ResetForLoad();
    filePath_.clear();
    signature_.assign(text.substr(0, text.size() >= 10 ? 10 : 0));
    for (const bool windows1252 : {false, true}) {
        MemoryLineSource lines(text);
        ScriptTextReader reader(lines, this, notifier, windows1252);
        try {
            const int result = reader.ReadNode(*this);
            endedInside_ = reader.EndedInside();
            return result;
        } catch (const ScriptTextReader::NotUtf8&) {
            ResetForLoad();
        } catch (const ScriptLineSource::LineTooLong&) {
            return TraceLineTooLong(reader, notifier);
        }
    }
    return -1;
}

std::string ScriptSaveObject::SaveText() const
{
    StringScriptOutput out;
    ScriptTextWriter writer(out);
    writer.WriteNode(*this, {});
    return std::move(out.text);
}

namespace {

// The reader takes a node only with a keyword and a version; a tree holding
// a node without them would save into a file that does not load again.
bool EveryNodeHasItsHeader(const ScriptNodeContents& contents);

bool HasHeader(const ScriptSaveObject& node)
{
    return !node.GetKeyword().empty() && !node.GetVersion().empty() && EveryNodeHasItsHeader(node.Contents());
}

bool EveryNodeHasItsHeader(const ScriptNodeContents& contents)
{
    return contents.ForEach([](const ScriptSaveAttribute&) { return true; },
                            [](const ScriptSaveBinary& binary) { return EveryNodeHasItsHeader(binary.Contents()); },
                            [](const ScriptSaveObject& child) { return HasHeader(child); });
}

} // namespace

SaveResult ScriptSaveObject::Save(const std::string& path, Notifier& notifier, WriteFaults* faults)
{
    constexpr std::string_view kNotSaved = "Die Datei kann nicht geschrieben werden:";
    // An empty tree (an empty or unreadable file read in) saves as an empty
    // file, which reads back as the same empty tree.
    const bool empty = keyword_.empty() && version_.empty() && contents_.GetAttributeCount() == 0
                       && contents_.GetBinaryCount() == 0 && contents_.GetObjectCount() == 0;
    if (!empty && !HasHeader(*this))
        return FileFailure::Of("Die Datei", path,
                               "wird nicht geschrieben: ein Objekt darin hat kein Schlüsselwort oder keine Version, "
                               "und so ließe sich die Datei nicht wieder laden");
    if (empty) {
        SafeFileWriter file(path, faults);
        if (SaveResult failed = file.Open())
            return failed;
        return file.Commit();
    }
    std::vector<ScriptSaveBinary*> binaries;
    CollectBinaries(contents_, binaries);
    // Data still in the file this tree came from moves into temporary files
    // first; that is what makes saving over that very file safe.
    for (ScriptSaveBinary* binary : binaries) {
        if (binary->GetState() == ScriptSaveBinary::State::None)
            continue;
        // The directory's entries are fixed-width: an identifier of another
        // length would make the whole directory unreadable.
        if (binary->GetId().size() != 32)
            return FileFailure::Of(kNotSaved, path, "ein Anhang hat keine gültige Kennung");
        if (binary->GetState() == ScriptSaveBinary::State::InScriptFile && binary->GetFilePath().empty())
            return FileFailure::Of(kNotSaved, path, "die Daten eines Anhangs sind nicht mehr vorhanden");
    }

    std::string_view trimmed = path;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    if (ToUpperAnsi(trimmed).ends_with(".XML"))
        notifier.Inform("Speichern als XML Datei in dieser Version nicht möglich");

    SafeFileWriter file(path, faults);
    if (SaveResult failed = file.Open())
        return failed;
    FileScriptOutput out(file);
    ScriptTextWriter writer(out);
    const bool written = writer.WriteNode(*this, {}) && (binaries.empty() || WriteAttachments(out, binaries) == 0)
                         && out.Flush();
    if (!written && file.Ok())
        // The writer itself took every byte: what failed was reading an
        // attachment's data.
        return FileFailure::Of(kNotSaved, path, "die Daten eines Anhangs sind nicht lesbar");
    return file.Commit();
}

int ScriptSaveObject::WriteAttachments(ScriptOutput& out, const std::vector<ScriptSaveBinary*>& binaries)
{
    std::vector<AttachmentEntry> entries;
    std::string block;
    for (ScriptSaveBinary* binary : binaries) {
        using State = ScriptSaveBinary::State;
        if (binary->GetState() == State::None)
            continue;
        if (binary->GetState() == State::InScriptFile)
            return -1;
        ResetHexLine();
        Md5Digest md5;
        std::size_t written = 0;
        if (binary->GetState() == State::Memory) {
            const std::string& data = binary->data_;
            md5.Update(data.data(), data.size());
            if (!WriteBinaryData(out, reinterpret_cast<const unsigned char*>(data.data()), data.size(), written,
                                 false))
                return -1;
        } else {
            FilePtr source(binary->filePath_.empty() ? nullptr : std::fopen(binary->filePath_.c_str(), "rb"));
            if (!source)
                return -1;
            block.resize(kBlockSize);
            for (;;) {
                const std::size_t got = std::fread(block.data(), 1, kBlockSize, source.get());
                if (got > 0) {
                    md5.Update(block.data(), got);
                    if (!WriteBinaryData(out, reinterpret_cast<const unsigned char*>(block.data()), got, written,
                                         false))
                        return -1;
                }
                if (got < kBlockSize) {
                    if (std::ferror(source.get()))
                        return -1;
                    break;
                }
            }
        }
        OnBinaryDataWritten();
        entries.push_back({binary->GetId(), md5.FinalHex(), written, 0});
    }
    std::string directory;
    if (!AttachmentDirectory::FormatText(entries, directory))
        return -1;
    return out.Write(directory) ? 0 : -1;
}

} // namespace orvex
