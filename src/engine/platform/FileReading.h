#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex {

/// Reads the whole content of the file at `path` into `bytes`. False when it
/// cannot be opened, is not a regular file (a folder, a device, a pipe) or a
/// read fails; `bytes` then holds what was read before the failure. Reading
/// a folder through a C++ stream throws from deep inside the library, which
/// would end the program: every reader of a whole file comes through here.
/// The file is opened without blocking and checked on the open descriptor,
/// so a FIFO or a device put in the file's place never makes it wait.
/// A file larger than kMaxWholeFileBytes is not read (false, errno EFBIG,
/// `bytes` empty): the files read whole are small data files, and one that
/// is not must not take the memory with it.
bool ReadWholeFile(const std::string& path, std::string& bytes);
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{64} << 20;

/// Opens the file at `path` for reading in binary mode, but only when it is
/// a regular file: a FIFO or a device in its place is refused without
/// waiting for a writer or a medium (opened without blocking, checked on
/// the open descriptor). Null when it cannot be opened, with errno set
/// (EINVAL for something that is not a regular file). When `size` is given
/// it receives the file's size at the open.
std::FILE* OpenRegularFile(const std::string& path, std::uint64_t* size = nullptr);

/// True when `path` names a regular file (after following links); false for
/// an empty path, a folder, a pipe, a device or nothing at all.
bool IsRegularFile(const std::string& path);

} // namespace orvex
