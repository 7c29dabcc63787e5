#include "inventory/FileChecksums.h"

#include "platform/FileError.h"
#include "platform/FileReading.h"
#include "platform/ParallelFor.h"
#include "platform/SafeFileWriter.h"
#include "platform/TextEncoding.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <numeric>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr std::size_t kDigestBytes = 32;
constexpr std::size_t kDigestDigits = 2 * kDigestBytes;
// Why a file has no digest when libcrypto fails (a FIPS set-up without
// SHA-256, no memory for a context).
constexpr const char* kNoDigest = "SHA-256 steht nicht zur Verfügung (libcrypto)";

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct DigestFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;
using Digest = std::unique_ptr<EVP_MD, DigestFree>;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string HexOf(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(2 * count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return hex;
}

// openat2 with RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS gives two errno
// values a meaning of their own; every other reason is the common one.
std::string ReasonOf(int error)
{
    switch (error) {
    case ELOOP:
        // A component of the path became a link after the walk had listed it.
        return "der Pfad führt über eine symbolische Verknüpfung";
    case EXDEV:
        return "der Pfad führt aus dem Ordner hinaus";
    default:
        return FileErrorReason(error);
    }
}

// openat2 resolves every component of a path below the folder it starts
// from, follows no symbolic link on the way and never leaves that folder.
// Kernels before 5.6 (and sandboxes that refuse the call) lack it; there
// only the last component is kept from being a link. Whether the call is
// missing is learnt by the computation that meets the refusal and shared by
// its reading threads (see ComputeChecksums), so no state outlives it.

int OpenBeneath(int root, const std::string& path, int flags)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, root, path.c_str(), &how, sizeof how));
}

// Opens `path` below `root` for reading when it is a regular file. -1 for
// anything else: with `error` the errno value of a fault, or with `error` 0
// and `mode` the kind of an item that is no regular file. What is no regular
// file is never opened for reading: opening a device may rewind a tape or
// wait for a medium, a FIFO would wait for a writer. The check that counts
// is the caller's, on the descriptor it reads from.
int OpenRegularFile(int root, const std::string& path, int& error, mode_t& mode, std::atomic<bool>& noOpenat2)
{
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    error = 0;
    struct stat info {};
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        // An O_PATH descriptor only names the item (a link itself, with
        // O_NOFOLLOW): its kind is known before anything is opened.
        const Descriptor named(OpenBeneath(root, path, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (named.get() >= 0) {
            if (fstat(named.get(), &info) != 0) {
                error = errno;
                return -1;
            }
            if (!S_ISREG(info.st_mode)) {
                mode = info.st_mode;
                return -1;
            }
            const int fd = OpenBeneath(root, path, flags);
            if (fd < 0)
                error = errno;
            return fd;
        }
        error = errno;
        if (error != ENOSYS && error != EPERM)
            return -1;
        if (error == ENOSYS)
            noOpenat2.store(true, std::memory_order_relaxed);
        error = 0;
    }
    if (fstatat(root, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        mode = info.st_mode;
        return -1;
    }
    const int fd = openat(root, path.c_str(), flags);
    if (fd < 0)
        error = errno;
    return fd;
}

// One reading thread's state: its digest context and its block buffer.
class Reader {
public:
    Reader(int root, const EVP_MD* md, const ChecksumOptions& options, std::atomic<bool>& noOpenat2)
        : root_(root), md_(md), options_(options), noOpenat2_(noOpenat2), context_(EVP_MD_CTX_new()),
          block_(std::max<std::size_t>(options.blockSize, 4096))
    {
    }

    void Read(FileChecksum& checksum)
    {
        int error = 0;
        std::string reason;
        if (!Digest(checksum.path, checksum.digest, error, reason)) {
            checksum.digest.clear();
            checksum.error = error;
            checksum.reason = reason.empty() ? ReasonOf(error) : reason;
        }
        if (options_.progress)
            options_.progress->files.fetch_add(1, std::memory_order_relaxed);
    }

private:
    bool Cancelled() const
    {
        return options_.cancelFlag && options_.cancelFlag->load(std::memory_order_relaxed) != 0;
    }

    bool Digest(const std::string& path, std::string& digest, int& error, std::string& reason)
    {
        if (Cancelled()) {
            error = ECANCELED;
            return false;
        }
        mode_t mode = 0;
        const Descriptor file(OpenRegularFile(root_, path, error, mode, noOpenat2_));
        if (file.get() < 0) {
            if (error == 0)
                reason = NotRegularFileReason(mode);
            return false;
        }
        struct stat info {};
        if (fstat(file.get(), &info) != 0) {
            error = errno;
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            reason = NotRegularFileReason(info.st_mode);
            return false;
        }
        if (static_cast<std::size_t>(info.st_size) > block_.size())
            posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        if (!context_ || EVP_DigestInit_ex(context_.get(), md_, nullptr) != 1) {
            reason = kNoDigest;
            return false;
        }
        // Read to the end whatever the size said: a file may grow or shrink
        // while it is read.
        for (;;) {
            const ssize_t got = read(file.get(), block_.data(), block_.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                return false;
            }
            if (got == 0)
                break;
            if (EVP_DigestUpdate(context_.get(), block_.data(), static_cast<std::size_t>(got)) != 1) {
                reason = kNoDigest;
                return false;
            }
            if (options_.progress)
                options_.progress->bytes.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
            if (Cancelled()) {
                error = ECANCELED;
                return false;
            }
        }
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context_.get(), value, &length) != 1 || length != kDigestBytes) {
            reason = kNoDigest;
            return false;
        }
        digest = HexOf(value, length);
        return true;
    }

    int root_;
    const EVP_MD* md_;
    const ChecksumOptions& options_;
    std::atomic<bool>& noOpenat2_; ///< shared by the computation's threads
    DigestContext context_;
    std::vector<unsigned char> block_;
};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Undoes ChecksumLine's escaping; false for a backslash followed by
// anything but "\", "n" or "r", which sha256sum -c refuses too.
bool Unescape(std::string_view escaped, std::string& path)
{
    path.clear();
    path.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            path += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return false;
        switch (escaped[i]) {
        case '\\':
            path += '\\';
            break;
        case 'n':
            path += '\n';
            break;
        case 'r':
            path += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Reads one line (without its "\n"); false when it is no checksum line.
bool ParseLine(std::string_view line, std::string& path, std::string& digest)
{
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    if (line.size() < kDigestDigits + 3 || line[kDigestDigits] != ' ' ||
        (line[kDigestDigits + 1] != ' ' && line[kDigestDigits + 1] != '*'))
        return false;
    digest.assign(line.substr(0, kDigestDigits));
    if (!std::all_of(digest.begin(), digest.end(), IsHexDigit))
        return false;
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string_view name = line.substr(kDigestDigits + 2);
    if (!escaped) {
        path.assign(name);
        return true;
    }
    return Unescape(name, path);
}

} // namespace

std::vector<FileChecksum> ComputeChecksums(const std::string& root, const std::vector<std::string>& relativePaths,
                                           const ChecksumOptions& options)
{
    std::vector<FileChecksum> checksums(relativePaths.size());
    for (std::size_t i = 0; i < relativePaths.size(); ++i)
        checksums[i].path = relativePaths[i];
    if (checksums.empty())
        return checksums;

    const Descriptor folder(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = folder.get() < 0 ? errno : 0;
    const Digest md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    if (error != 0 || !md) {
        for (FileChecksum& checksum : checksums) {
            checksum.error = error;
            checksum.reason = error != 0 ? "Ordner nicht lesbar: " + FileErrorReason(error) : kNoDigest;
        }
        if (options.progress)
            options.progress->files.fetch_add(checksums.size(), std::memory_order_relaxed);
        return checksums;
    }

    // The files are handed out one at a time from a shared position, so a
    // thread that finished a big file simply takes the next one.
    std::vector<std::size_t> order(checksums.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (options.sizeHints.size() == checksums.size())
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return options.sizeHints[a] > options.sizeHints[b];
        });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> noOpenat2{false};
    const unsigned threads = std::min<std::size_t>(options.threads == 0 ? HardwareThreads() : options.threads,
                                                   checksums.size());
    ParallelFor(
        static_cast<int>(threads), threads,
        [&](int first, int end) {
            for (int part = first; part < end; ++part) {
                Reader reader(folder.get(), md.get(), options, noOpenat2);
                for (std::size_t i = next.fetch_add(1); i < order.size(); i = next.fetch_add(1))
                    reader.Read(checksums[order[i]]);
            }
        },
        /*minimumPart=*/1);
    return checksums;
}

std::string Sha256Hex(std::string_view bytes)
{
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), value, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return HexOf(value, length);
}

std::string ChecksumLine(std::string_view path, std::string_view digest)
{
    const bool escape = path.find_first_of("\\\n\r") != std::string_view::npos;
    std::string line;
    line.reserve(digest.size() + path.size() + 8);
    if (escape)
        line += '\\';
    line += digest;
    line += "  ";
    if (!escape) {
        line += path;
    } else {
        for (const char c : path) {
            switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            default:
                line += c;
            }
        }
    }
    line += '\n';
    return line;
}

std::string ChecksumText(const std::vector<FileChecksum>& checksums)
{
    std::string text;
    for (const FileChecksum& checksum : checksums)
        if (checksum.Ok())
            text += ChecksumLine(checksum.path, checksum.digest);
    return text;
}

SaveResult WriteChecksumFile(const std::string& file, const std::vector<FileChecksum>& checksums, WriteFaults* faults)
{
    return SaveFileContent(file, ChecksumText(checksums), faults);
}

Failure ParseChecksumText(std::string_view text, std::map<std::string, std::string>& digests)
{
    std::size_t number = 0;
    std::string path;
    std::string digest;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A file with CR LF line ends reads as sha256sum -c reads it; a
        // carriage return of a name is always escaped, never at the end.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (!ParseLine(line, path, digest))
            return "Zeile " + std::to_string(number) + " ist keine Prüfsummenzeile (SHA-256, zwei Leerzeichen, Pfad): " +
                   ShowControlCharacters(ToUtf8(line.substr(0, 120)));
        if (!digests.emplace(path, digest).second)
            return "Zeile " + std::to_string(number) + " nennt die Datei " + ShowControlCharacters(ToUtf8(path)) +
                   " ein zweites Mal";
    }
    return {};
}

Failure ReadChecksumFile(const std::string& file, std::map<std::string, std::string>& digests)
{
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return "Die Prüfsummendatei " + ShowControlCharacters(ToUtf8(file))
               + " kann nicht gelesen werden: " + UnreadableFileReason(file, kMaxWholeFileBytes) + ".";
    if (Failure failure = ParseChecksumText(bytes, digests))
        return "Die Prüfsummendatei " + ShowControlCharacters(ToUtf8(file)) + " ist fehlerhaft: " + *failure + ".";
    return {};
}

} // namespace orvex
