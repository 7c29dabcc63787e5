/*
 * Reads a binary file in sequence and remembers how the reading ended. Integers, byte runs, skips
 * and copies all fetch through ReadSome, which sets the end and error state that the loops check
 * before going on. HasMore looks one byte ahead and sets the same state. After the end or an
 * error, further calls deliver nothing until Open starts afresh.
 */
#include "list/model/BinaryFileReader.h"

#include "platform/FileReading.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orvex {

namespace {

// Large enough for few system calls, small enough that a damaged count never
// asks for much more memory than the file holds.
constexpr std::size_t kBlock = 64 * 1024;

} // namespace

BinaryFileReader::~BinaryFileReader() { Close(); }

bool BinaryFileReader::Open(const std::string& path)
{
    // Lets one reader be used for several files: the previous file is closed and its end and error
    // state cleared.
    Close();
    atEnd_ = false;
    error_ = 0;
    errno = 0;
    // Only a regular file: a FIFO would block the read, a device feed it
    // without end.
    file_ = OpenRegularFile(path);
    if (!file_) {
        // Error must not be 0 after a failed open, so ENOENT stands in when errno was left unset.
        error_ = errno != 0 ? errno : ENOENT;
        atEnd_ = true;
        return false;
    }
    return true;
}

void BinaryFileReader::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::size_t BinaryFileReader::ReadSome(void* data, std::size_t size)
{
    if (!file_ || atEnd_ || size == 0)
        return 0;
    errno = 0;
    const std::size_t got = std::fread(data, 1, size, file_);
    // The end shows only when a read comes up short. After reading exactly the 8 bytes of an
    // 8-byte file, AtEnd is still false until the next read or HasMore.
    if (got < size) {
        atEnd_ = true;
        // A directory opens but cannot be read: that is an error as well,
        // not an empty file.
        if (std::ferror(file_))
            error_ = errno != 0 ? errno : EIO;
    }
    return got;
}

bool BinaryFileReader::HasMore()
{
    if (!file_ || atEnd_)
        return false;
    errno = 0;
    const int c = std::getc(file_);
    if (c == EOF) {
        atEnd_ = true;
        if (std::ferror(file_))
            error_ = errno != 0 ? errno : EIO;
        return false;
    }
    // Puts the byte back for the next read; one byte of pushback is guaranteed.
    std::ungetc(c, file_);
    return true;
}

std::uint32_t BinaryFileReader::ReadUInt32(std::uint32_t missing)
{
    unsigned char bytes[4];
    // The one to three bytes of a cut-off integer are used up and dropped.
    if (ReadSome(bytes, sizeof bytes) != sizeof bytes)
        return missing;
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
           | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int32_t BinaryFileReader::ReadInt32(std::int32_t missing)
{
    unsigned char bytes[4];
    if (ReadSome(bytes, sizeof bytes) != sizeof bytes)
        return missing;
    // Assembled unsigned, so the top byte cannot shift into a sign bit. FF FF FF FF becomes -1 in
    // the cast below.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
                                | static_cast<std::uint32_t>(bytes[2]) << 16
                                | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

std::uint64_t BinaryFileReader::Read(std::uint64_t count, std::string& out)
{
    std::uint64_t done = 0;
    while (done < count && !atEnd_) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kBlock));
        const std::size_t old = out.size();
        out.resize(old + want);
        const std::size_t got = ReadSome(out.data() + old, want);
        // Shrinks `out` to the bytes that came, so no filler stays behind a short read.
        out.resize(old + got);
        done += got;
    }
    return done;
}

std::uint64_t BinaryFileReader::Skip(std::uint64_t count)
{
    // Reads the bytes instead of seeking, because a seek can pass the end of the file unnoticed.
    std::vector<char> block;
    std::uint64_t done = 0;
    while (done < count && !atEnd_) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kBlock));
        block.resize(want);
        done += ReadSome(block.data(), want);
    }
    return done;
}

bool BinaryFileReader::CopyTo(std::FILE* out, std::uint64_t count, std::size_t blockSize, std::uint64_t& copied)
{
    copied = 0;
    writeError_ = 0;
    // The block has at least one byte when `count` is above 0. With an empty block ReadSome would
    // return 0 without setting the end, and the loop would not finish.
    std::vector<char> block(std::min<std::uint64_t>(count, std::max<std::size_t>(blockSize, 1)));
    while (copied < count && !atEnd_) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, block.size()));
        const std::size_t got = ReadSome(block.data(), want);
        if (got > 0) {
            errno = 0;
            if (std::fwrite(block.data(), 1, got, out) != got) {
                writeError_ = errno != 0 ? errno : EIO;
                return false;
            }
        }
        // Counts a block only after it was written whole.
        copied += got;
    }
    return true;
}

} // namespace orvex
