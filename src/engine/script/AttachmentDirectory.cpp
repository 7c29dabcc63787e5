/*
 * Writes the text form of the attachment directory and finds entries in both the text and the
 * binary form, working from the end of the file. Offsets count back from the end of the file to
 * the first byte of an entry's data, so the directory's own size is part of each offset. Locate
 * finds the end mark, reads the count before it, bounds that count by the file length, and only
 * then loads the records. An MD5 wrapper over GLib supplies digests in the upper-case hexadecimal
 * form that the entries hold.
 */
#include "script/AttachmentDirectory.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace orvex {

namespace {

constexpr std::size_t kTextEntry = 80;
constexpr std::size_t kBinaryEntry = 72;
constexpr std::string_view kEndMark = "<AB>";

std::string Digits8(std::uint64_t value)
{
    char text[24];
    // The width is a minimum, not a limit: 42 gives "00000042", but a nine-digit number gives nine
    // characters. FormatText therefore rejects larger values before it calls this.
    std::snprintf(text, sizeof text, "%08llu", static_cast<unsigned long long>(value));
    return text;
}

bool ParseDigits(std::string_view text, std::uint64_t& value)
{
    value = 0;
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // Callers pass fields of eight characters, so the value stays at or below 99999999 and
        // cannot overflow.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Position of the last "<AB>" in the file, searched backwards in blocks;
// -1 when there is none.
std::int64_t FindEndMarkBackwards(std::FILE* file, std::int64_t length)
{
    constexpr std::int64_t kBlock = 64000;
    std::string block;
    std::int64_t end = length;
    while (end >= static_cast<std::int64_t>(kEndMark.size())) {
        // Blocks overlap by three bytes so that a mark across a boundary is
        // found.
        const std::int64_t begin = end > kBlock ? end - kBlock : 0;
        block.resize(static_cast<std::size_t>(end - begin));
        if (!AttachmentDirectory::ReadAt(file, begin, block.data(), block.size()))
            return -1;
        // Blocks are visited from the end of the file and each is searched from its own end, so
        // the first hit is the last mark in the file.
        const std::size_t found = block.rfind(kEndMark);
        if (found != std::string::npos)
            return begin + static_cast<std::int64_t>(found);
        if (begin == 0)
            break;
        // For a length of 100000 the first block covers 36000 to 99999; the next one ends at
        // 36003, and its begin of 0 makes it the last.
        end = begin + static_cast<std::int64_t>(kEndMark.size()) - 1;
    }
    return -1;
}

} // namespace

std::int64_t AttachmentDirectory::FileLength(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

bool AttachmentDirectory::ReadAt(std::FILE* file, std::int64_t position, void* out, std::size_t size)
{
    // Seeks on every call, so callers need not care where the file position is, but they find it
    // moved afterwards.
    if (position < 0 || std::fseek(file, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, size, file) == size;
}

bool AttachmentDirectory::FormatText(std::vector<AttachmentEntry>& entries, std::string& out)
{
    // The 20 bytes are the 8-digit count, eight zeros and the 4-byte mark.
    const std::uint64_t directorySize = kTextEntry * entries.size() + 20;
    std::uint64_t offset = directorySize;
    // Runs from the last entry to the first because the last one's data lies next to the
    // directory. With stored sizes 100 and 50 the directory takes 180 bytes, so the second entry
    // gets offset 230 and the first 330.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        offset += it->storedSize;
        it->offset = offset;
        // A wider number would shift every later field of the fixed-width
        // entries; such a directory could never be read back.
        if (it->storedSize > kTextFieldMax || it->offset > kTextFieldMax)
            return false;
    }
    if (entries.size() > kTextFieldMax)
        return false;
    // Touched only after all checks have passed: on failure `out` keeps its old text, though
    // offsets in `entries` may already have changed.
    out.clear();
    out.reserve(directorySize);
    for (const AttachmentEntry& entry : entries) {
        out += entry.id;
        out += entry.digest;
        out += Digits8(entry.storedSize);
        out += Digits8(entry.offset);
    }
    out += Digits8(entries.size());
    out += "00000000";
    out += kEndMark;
    return true;
}

bool AttachmentDirectory::Locate(std::FILE* file, std::string_view id, bool binaryForm, AttachmentEntry& entry)
{
    const std::int64_t length = FileLength(file);
    if (length < 0)
        return false;
    std::string directory;
    std::size_t entrySize;
    std::uint64_t count;
    if (binaryForm) {
        unsigned char tail[12];
        // The binary form ends in exactly 12 bytes: a little-endian count, four bytes that are not
        // examined here, and the mark. The length test comes first so that the position cannot be
        // negative.
        if (length < 12 || !ReadAt(file, length - 12, tail, sizeof tail)
            || std::memcmp(tail + 8, kEndMark.data(), 4) != 0)
            return false;
        count = Le32(tail);
        // Dividing the available bytes, rather than multiplying the count, keeps a huge count from
        // overflowing and bounds the resize below by the file's length.
        if (count == 0 || count > static_cast<std::uint64_t>(length - 12) / kBinaryEntry)
            return false;
        entrySize = kBinaryEntry;
        directory.resize(kBinaryEntry * count);
        if (!ReadAt(file, length - 12 - static_cast<std::int64_t>(directory.size()), directory.data(),
                    directory.size()))
            return false;
    } else {
        const std::int64_t mark = FindEndMarkBackwards(file, length);
        // Covers both the -1 for no mark and a mark with too little room before it for the count
        // and the eight zeros.
        if (mark < 16)
            return false;
        char countText[8];
        if (!ReadAt(file, mark - 16, countText, sizeof countText)
            || !ParseDigits(std::string_view(countText, sizeof countText), count))
            return false;
        if (count == 0 || count > static_cast<std::uint64_t>(mark - 16) / kTextEntry)
            return false;
        entrySize = kTextEntry;
        directory.resize(kTextEntry * count);
        if (!ReadAt(file, mark - 16 - static_cast<std::int64_t>(directory.size()), directory.data(),
                    directory.size()))
            return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string_view record(directory.data() + i * entrySize, entrySize);
        // The comparison is exact, so `id` must be 32 characters in the same letter case as the
        // record. With duplicate ids the first record decides.
        if (record.substr(0, 32) != id)
            continue;
        // The fields are filled before the numbers are checked, so `entry` is meaningful only when
        // the result is true. In a file of 1000 bytes, offset 300 and size 100 mean bytes 700 to
        // 799: the offset may not exceed the length, nor the size the offset.
        entry.id = std::string(record.substr(0, 32));
        entry.digest = std::string(record.substr(32, 32));
        if (binaryForm) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
            entry.storedSize = Le32(bytes + 64);
            entry.offset = Le32(bytes + 68);
        } else if (!ParseDigits(record.substr(64, 8), entry.storedSize)
                   || !ParseDigits(record.substr(72, 8), entry.offset)) {
            return false;
        }
        // The data must lie inside the file.
        return entry.offset <= static_cast<std::uint64_t>(length) && entry.storedSize <= entry.offset;
    }
    return false;
}

// GLib's checksum, which the workbook container's library brings anyway.
struct Md5Digest::Impl {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
    ~Impl() { g_checksum_free(checksum); }
};

Md5Digest::Md5Digest() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
Md5Digest::~Md5Digest() = default;

void Md5Digest::Update(const void* data, std::size_t size)
{
    // g_checksum_update takes a signed length: feed very large blocks in
    // pieces.
    const auto* bytes = static_cast<const guchar*>(data);
    while (size > 0) {
        // A piece of 2^30 bytes fits a signed length even where gssize has 32 bits.
        const std::size_t piece = std::min<std::size_t>(size, 1u << 30);
        g_checksum_update(impl_->checksum, bytes, static_cast<gssize>(piece));
        bytes += piece;
        size -= piece;
    }
}

std::string Md5Digest::FinalHex()
{
    guint8 digest[16];
    gsize length = sizeof digest;
    // Reading the digest closes the checksum, so all data must have gone through Update before
    // this.
    g_checksum_get_digest(impl_->checksum, digest, &length);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (gsize i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3A becomes "3A".
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0x0F];
    }
    return text;
}

} // namespace orvex
