#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex {

/// Reads a binary file of 32-bit little-endian integers and counted byte
/// runs, as the row table and the list archive are made.
///
/// The reader never trusts a count it reads: byte runs are fetched in blocks
/// as they arrive, so a length that the file cannot back costs no more memory
/// than the bytes that are really there, and simply runs into the end of the
/// file. Reading past the end is not an error; `AtEnd` tells it. A failing
/// read of the operating system is kept in `Error` and ends all reading.
class BinaryFileReader {
public:
    BinaryFileReader() = default;
    ~BinaryFileReader();
    BinaryFileReader(const BinaryFileReader&) = delete;
    BinaryFileReader& operator=(const BinaryFileReader&) = delete;

    /// Opens `path` for reading; false with `Error` set when it cannot be
    /// opened.
    bool Open(const std::string& path);
    void Close();

    /// Reads a 32-bit little-endian integer; `missing` when the file ends
    /// before all four bytes.
    std::int32_t ReadInt32(std::int32_t missing = 0);
    std::uint32_t ReadUInt32(std::uint32_t missing = 0);

    /// Appends up to `count` bytes to `out`; returns how many came.
    std::uint64_t Read(std::uint64_t count, std::string& out);
    /// Passes over up to `count` bytes; returns how many there were.
    std::uint64_t Skip(std::uint64_t count);
    /// Copies up to `count` bytes to `out` in blocks of at most `blockSize`
    /// bytes. False when writing failed (`WriteError` holds errno); reading
    /// ending early is no failure, `AtEnd` and `Error` tell it.
    bool CopyTo(std::FILE* out, std::uint64_t count, std::size_t blockSize, std::uint64_t& copied);

    /// True when at least one more byte can be read. At the end of the file
    /// (or on a read error) it is false and AtEnd becomes true.
    bool HasMore();

    /// True once a read found the end of the file (or failed).
    bool AtEnd() const { return atEnd_; }
    /// errno of the failed open or read; 0 when none failed.
    int Error() const { return error_; }
    /// errno of the failed write of CopyTo.
    int WriteError() const { return writeError_; }

private:
    /// Reads up to `size` bytes into `data`; fewer only at the end or on a
    /// read error.
    std::size_t ReadSome(void* data, std::size_t size);

    std::FILE* file_ = nullptr;
    bool atEnd_ = false;
    int error_ = 0;
    int writeError_ = 0;
};

} // namespace orvex
