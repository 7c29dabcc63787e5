/*
 * Supplies random names and the files made under them. CreateTempFile takes a name from
 * NewGuidHex, creates the file and registers it with the interruption handling; whoever removes or
 * keeps the file must end that registration with ForgetTempFile, as TempFileGuard does.
 */
#include "platform/TempFiles.h"

#include "platform/Interruption.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

void RandomBytes(unsigned char* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        // getrandom may deliver fewer bytes than asked for, so the loop goes on behind those
        // already there.
        const ssize_t got = getrandom(out + done, count - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // getrandom only fails on kernels older than 3.17; /dev/urandom
            // is the same source there.
            const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                const ssize_t n = read(fd, out + done, count - done);
                close(fd);
                if (n > 0) {
                    done += static_cast<std::size_t>(n);
                    continue;
                }
            }
            // Without a random source the program ends rather than return predictable names.
            std::abort();
        }
        done += static_cast<std::size_t>(got);
    }
}

} // namespace

std::string NewGuidHex()
{
    unsigned char bytes[16];
    RandomBytes(bytes, sizeof bytes);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(32);
    for (const unsigned char b : bytes) {
        // High half first: 0xA7 becomes "A7", and 16 bytes give 32 digits.
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string TempDirectoryFrom(const char* tmpdir)
{
    if (tmpdir && *tmpdir) {
        struct stat info {};
        if (stat(tmpdir, &info) == 0 && S_ISDIR(info.st_mode)) {
            std::string dir = tmpdir;
            // "/var/tmp//" becomes "/var/tmp", while the root "/" keeps its only slash.
            while (dir.size() > 1 && dir.back() == '/')
                dir.pop_back();
            return dir;
        }
    }
    return "/tmp";
}

std::string CreateTempFile(const std::string& prefix, const std::string& directory)
{
    const std::string dir = directory.empty() ? std::string("/tmp") : directory;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path = dir + "/" + prefix + NewGuidHex();
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            RegisterTempFile(path);
            return path;
        }
        // Only a name already taken is worth another try. Other faults end the loop at once with
        // errno still set, which SafeFileWriter::Open reports.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void TempFileGuard::Release()
{
    ForgetTempFile(path_);
    // An empty path is the mark by which the destructor knows that nothing is left to remove.
    path_.clear();
}

TempFileGuard::~TempFileGuard()
{
    if (!path_.empty()) {
        // Unlinked before it is forgotten, so the file stays registered for as long as it exists.
        unlink(path_.c_str());
        ForgetTempFile(path_);
    }
}

} // namespace orvex
