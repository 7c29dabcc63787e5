#pragma once

#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// The SHA-256 of one file below a root folder, or why it has none.
struct FileChecksum {
    /// The path relative to the root, "/" separated, with the bytes of the
    /// names as the file system holds them (not necessarily UTF-8).
    std::string path;
    /// 64 lower-case hexadecimal digits; empty when the file was not read.
    std::string digest;
    /// When `digest` is empty: the errno value of the fault, or 0 when the
    /// item is no regular file (a link, a pipe, a device, a folder), or
    /// ECANCELED when the computation was stopped before the file.
    int error = 0;
    /// When `digest` is empty: why, in German ("Zugriff verweigert",
    /// "symbolische Verknüpfung, wird nicht gelesen", …).
    std::string reason;

    bool Ok() const { return !digest.empty(); }
    bool operator==(const FileChecksum&) const = default;
};

/// What a running computation has done so far; read from another thread
/// for a progress display.
struct ChecksumProgress {
    std::atomic<std::uint64_t> files{0}; ///< files finished, read or not
    std::atomic<std::uint64_t> bytes{0}; ///< bytes read and digested
};

/// How ComputeChecksums reads.
struct ChecksumOptions {
    /// Reading threads; 0 means one per processor core.
    unsigned threads = 0;
    /// Bytes read from a file at a time; no file is held in memory whole.
    std::size_t blockSize = 256 * 1024;
    /// When given, read once per block; once non-zero no further file is
    /// begun and a file being read is left: those files get ECANCELED.
    const std::atomic<int>* cancelFlag = nullptr;
    /// When given, counted up as files are finished and bytes are read.
    ChecksumProgress* progress = nullptr;
    /// The expected size of each file (the walk knows them), in the order
    /// of the paths, or empty. Only the order of reading follows it: the
    /// biggest files are begun first, so that no core is left alone with a
    /// big file at the end. The sizes read are those the files have.
    std::vector<std::uint64_t> sizeHints;
};

/// Computes the SHA-256 (OpenSSL's libcrypto) of each file of
/// `relativePaths` below the folder `root`, on several threads at once, and
/// returns one FileChecksum per path, in the order of the paths.
///
/// Only regular files are read. A path that leads through or to a symbolic
/// link is not followed (every component is resolved below `root`, never
/// out of it), and a pipe, a device, a socket or a folder is not opened at
/// all: such items get an empty digest with error 0 and their reason. A file
/// that cannot be opened or read gets its errno value and reason. When
/// `root` itself cannot be opened, every path gets that fault.
std::vector<FileChecksum> ComputeChecksums(const std::string& root, const std::vector<std::string>& relativePaths,
                                           const ChecksumOptions& options = {});

/// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

/// The line of a checksum file for `path` and `digest`, with its line end
/// "\n", as sha256sum writes it: the digest, two blanks, the path. A path
/// with a backslash, a line feed or a carriage return is escaped as
/// sha256sum escapes it: the line begins with "\" and the three characters
/// are written "\\", "\n" and "\r".
std::string ChecksumLine(std::string_view path, std::string_view digest);

/// The text of a checksum file: one ChecksumLine per checksum with a digest,
/// in the order given; checksums without a digest are left out.
std::string ChecksumText(const std::vector<FileChecksum>& checksums);

/// Writes ChecksumText(checksums) to `file` through SafeFileWriter: the old
/// file stays as it was when the write fails. Empty when written, otherwise
/// the file and why not.
SaveResult WriteChecksumFile(const std::string& file, const std::vector<FileChecksum>& checksums,
                             WriteFaults* faults = nullptr);

/// Reads the lines of a checksum file as sha256sum -c reads them: digest
/// (64 hexadecimal digits, either case), a blank, a blank or "*", the path;
/// a line that begins with "\" has its path unescaped ("\\", "\n", "\r").
/// A carriage return at the end of a line is dropped (CR LF line ends), and
/// empty lines and lines beginning with "#" are skipped. Fills `digests`
/// with path → digest in lower case. Empty when read, otherwise the German
/// message naming the first line that is no checksum line (or that names a
/// path a second time); `digests` then holds the lines before it.
Failure ParseChecksumText(std::string_view text, std::map<std::string, std::string>& digests);

/// Reads the checksum file `file` with ParseChecksumText. Empty when read,
/// otherwise the German message that says why not (which file, which line).
Failure ReadChecksumFile(const std::string& file, std::map<std::string, std::string>& digests);

} // namespace orvex
