#include "platform/FileReading.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // Only a regular file is read. Anything else is not even opened where
    // stat already tells, and the open itself does not wait: opening a FIFO
    // for reading blocks until someone writes to it, and a device may wait
    // for its medium. For a regular file the flag changes nothing; the check
    // that counts is the one on the open descriptor.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    // The size is only a hint (the file may grow or shrink while it is
    // read, and /proc files report 0): read until the end either way, and
    // stop at the limit whatever the size said.
    if (static_cast<std::uint64_t>(info.st_size) > kMaxWholeFileBytes) {
        close(fd);
        errno = EFBIG;
        return false;
    }
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxWholeFileBytes) {
            bytes.clear();
            errno = EFBIG;
            ok = false;
            break;
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
    close(fd);
    return ok;
}

std::FILE* OpenRegularFile(const std::string& path, std::uint64_t* size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Blocking reads again from here on: on a regular file the flag makes no
    // difference, but the stream should not have to know that.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    if (size)
        *size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace orvex
