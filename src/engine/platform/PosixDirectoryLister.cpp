#include "platform/PosixDirectoryLister.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvex {

namespace {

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

// A folder held open by its descriptor while the walk is below it.
class OpenPosixFolder : public DirectoryLister::Folder {
public:
    OpenPosixFolder(std::string path, int fd) : Folder(std::move(path)), fd_(fd) {}
    ~OpenPosixFolder() override { close(fd_); }
    int Fd() const { return fd_; }

private:
    int fd_;
};

OpenPosixFolder& PosixFolderOf(DirectoryLister::Folder& folder)
{
    auto* open = dynamic_cast<OpenPosixFolder*>(&folder);
    if (!open)
        throw std::invalid_argument("PosixDirectoryLister: a folder that another lister opened");
    return *open;
}

// Lists the folder open as `fd`, which the listing takes over and closes.
int ListDescriptor(int fd, std::vector<DirectoryItem>& items)
{
    DirectoryHandle dir(fdopendir(fd));
    if (!dir.get()) {
        const int error = errno;
        close(fd);
        return error;
    }
    int result = 0;
    for (;;) {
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
                  STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME,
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
        // An automount point is another folder once it is opened (the
        // mounted one): its identity is not known before.
        const bool automount = (info.stx_attributes_mask & STATX_ATTR_AUTOMOUNT) != 0 &&
                               (info.stx_attributes & STATX_ATTR_AUTOMOUNT) != 0;
        if (!automount) {
            item.device = makedev(info.stx_dev_major, info.stx_dev_minor);
            item.inode = info.stx_ino;
        }
        items.push_back(std::move(item));
    }
    return result;
}

} // namespace

int PosixDirectoryLister::List(const std::string& folder, std::vector<DirectoryItem>& items)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    return ListDescriptor(fd, items);
}

std::unique_ptr<DirectoryLister::Folder> PosixDirectoryLister::OpenFolder(const std::string& path, int& error)
{
    // The start folder is the one the user named, links in its path and all.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::make_unique<OpenPosixFolder>(path, fd);
}

std::unique_ptr<DirectoryLister::Folder> PosixDirectoryLister::OpenSubfolder(Folder& parent, const DirectoryItem& item,
                                                                             int& error)
{
    const int fd = openat(PosixFolderOf(parent).Fd(), item.name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // The listing saw a folder: no folder (ENOTDIR; ELOOP where a kernel
        // reports a link so) means it was replaced since, by a link or a file.
        error = errno == ENOTDIR || errno == ELOOP ? ESTALE : errno;
        return nullptr;
    }
    if (item.inode != 0) {
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            error = errno;
            close(fd);
            return nullptr;
        }
        if (static_cast<std::uint64_t>(info.st_dev) != item.device || static_cast<std::uint64_t>(info.st_ino) != item.inode) {
            close(fd);
            error = ESTALE;
            return nullptr;
        }
    }
    error = 0;
    return std::make_unique<OpenPosixFolder>(parent.Path() + item.name + "/", fd);
}

int PosixDirectoryLister::ListFolder(Folder& folder, std::vector<DirectoryItem>& items)
{
    // The listing reads through a descriptor of its own, so that the folder
    // stays open for the folders below it. A duplicate shares the position:
    // the listing starts at the beginning however often the folder is read.
    const int fd = dup(PosixFolderOf(folder).Fd());
    if (fd < 0)
        return errno;
    if (lseek(fd, 0, SEEK_SET) != 0) {
        const int error = errno;
        close(fd);
        return error;
    }
    return ListDescriptor(fd, items);
}

} // namespace orvex
