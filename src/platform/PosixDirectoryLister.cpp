/*
 * Reads one folder through a single open descriptor and turns the statx data of its entries into
 * DirectoryItem records with attribute flags. A fault on one entry does not stop the loop: its
 * errno value is kept for the return, a later fault replacing an earlier one, and the remaining
 * entries are still appended. Failing to open the folder returns at once with nothing appended.
 */
#include "platform/PosixDirectoryLister.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// Normal stands only alone, when no other flag applies: a folder ".x" with mode 0555 gives
// Directory, ReadOnly and Hidden together. ReadOnly looks at the owner's write bit alone, not at
// whether this process may write.
std::uint32_t AttributesOf(const struct statx& info, const char* name)
{
    std::uint32_t attributes = 0;
    if (S_ISLNK(info.stx_mode))
        attributes |= FileAttribute::ReparsePoint;
    else if (S_ISDIR(info.stx_mode))
        attributes |= FileAttribute::Directory;
    if ((info.stx_mode & S_IWUSR) == 0)
        attributes |= FileAttribute::ReadOnly;
    if (name[0] == '.')
        attributes |= FileAttribute::Hidden;
    return attributes == 0 ? FileAttribute::Normal : attributes;
}

class DirectoryHandle {
public:
    explicit DirectoryHandle(DIR* dir) : dir_(dir) {}
    ~DirectoryHandle()
    {
        if (dir_)
            closedir(dir_);
    }
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

} // namespace

int PosixDirectoryLister::List(const std::string& folder, std::vector<DirectoryItem>& items)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // From here on closedir also closes fd. Only when fdopendir fails does the descriptor stay
    // ours to close, with errno saved first because close may change it.
    DirectoryHandle dir(fdopendir(fd));
    if (!dir.get()) {
        const int error = errno;
        close(fd);
        return error;
    }
    int result = 0;
    for (;;) {
        // readdir returns null both at the end and on a fault; only errno tells them apart, and a
        // statx of the previous round may have left a value there.
        errno = 0;
        const dirent* record = readdir(dir.get());
        if (!record) {
            if (errno != 0)
                result = errno;
            break;
        }
        const char* name = record->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // Statted relative to the open folder: no path is resolved again, and
        // paths longer than PATH_MAX below it still work.
        struct statx info {};
        if (statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                  STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME,
                  &info) != 0) {
            // An item that vanished since the listing is simply gone; any
            // other fault means this folder was not read completely.
            if (errno != ENOENT)
                result = errno;
            continue;
        }
        DirectoryItem item;
        item.name = name;
        item.attributes = AttributesOf(info, name);
        item.size = S_ISDIR(info.stx_mode) ? 0 : info.stx_size;
        item.written = info.stx_mtime.tv_sec;
        item.accessed = info.stx_atime.tv_sec;
        const bool hasBirth = (info.stx_mask & STATX_BTIME) != 0 &&
                              (info.stx_btime.tv_sec != 0 || info.stx_btime.tv_nsec != 0);
        item.created = hasBirth ? info.stx_btime.tv_sec : item.written;
        items.push_back(std::move(item));
    }
    return result;
}

PosixDirectoryLister& PosixDirectoryLister::Instance()
{
    static PosixDirectoryLister lister;
    return lister;
}

} // namespace orvex
