#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// One entry of the attachment directory at the end of a script file.
struct AttachmentEntry {
    std::string id;      ///< 32 upper-case hexadecimal digits
    std::string digest;  ///< MD5 of the data, 32 upper-case hexadecimal digits
    std::uint64_t storedSize = 0; ///< bytes the data takes in the file
    std::uint64_t offset = 0;     ///< from the first byte of the data to the end of the file
};

/// The directory of attachment data behind a script: how it is written in
/// the text form and how an entry is found again in either form. Counts,
/// sizes and offsets read from a file are checked against the file's
/// length before anything is read or allocated for them.
class AttachmentDirectory {
public:
    /// Largest number that fits the 8-digit fields of the text form.
    static constexpr std::uint64_t kTextFieldMax = 99999999;

    /// Fills in the offsets of `entries` (data in entry order directly
    /// before the directory) and returns the text form of the directory:
    /// 80 characters per entry, the count, "00000000" and "<AB>". False when
    /// a number does not fit its 8-digit field.
    static bool FormatText(std::vector<AttachmentEntry>& entries, std::string& out);

    /// Looks `id` up in the directory of the open file `file` (binary form
    /// when `binaryForm`). The entry's data is then checked to lie inside
    /// the file. False when there is no directory, no such entry, or the
    /// directory is damaged.
    static bool Locate(std::FILE* file, std::string_view id, bool binaryForm, AttachmentEntry& entry);

    /// Length of the open file; -1 when it cannot be told.
    static std::int64_t FileLength(std::FILE* file);
    /// Reads exactly `size` bytes at `position`; false otherwise.
    static bool ReadAt(std::FILE* file, std::int64_t position, void* out, std::size_t size);
};

/// MD5 over data fed in blocks, rendered as 32 upper-case hexadecimal
/// digits.
class Md5Digest {
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;
    void Update(const void* data, std::size_t size);
    std::string FinalHex();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvex
