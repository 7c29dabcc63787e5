/*
 * Supplies folder trees for tests, either as real files on disk or as answers given from memory.
 * The disk builder creates missing parent folders before it makes a file or link, and reports
 * failures by throwing. The listers key their maps by folder path without trailing slashes, so
 * both spellings of a folder meet in one entry. The refusing lister checks its own table first and
 * passes other folders on to the lister it wraps.
 */
#include "support/FixtureTree.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orvex::test {

namespace {

// "/a//" becomes "/a", while a lone "/" stays because the loop stops at one character.
std::string WithoutSlash(const std::string& folder)
{
    std::string key = folder;
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// A bare file name has an empty parent path, and then there is nothing to create.
void MakeParent(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
}

} // namespace

std::string FixtureTree::Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

std::string FixtureTree::File(std::string_view relative, std::uint64_t size) const
{
    const std::string path = Path(relative);
    MakeParent(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    const int result = ftruncate(fd, static_cast<off_t>(size));
    // Closed before the result is checked, so the throw below doesn't leak the descriptor.
    close(fd);
    if (result != 0)
        throw std::runtime_error("cannot size " + path);
    return path;
}

std::string FixtureTree::Text(std::string_view relative, std::string_view content) const
{
    const std::string path = Path(relative);
    MakeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string FixtureTree::Folder(std::string_view relative) const
{
    const std::string path = Path(relative);
    fs::create_directories(path);
    return path;
}

// The target is stored as given and need not exist; an entry already present at the path makes the
// call throw.
std::string FixtureTree::Link(std::string_view relative, const std::string& target) const
{
    const std::string path = Path(relative);
    MakeParent(path);
    if (symlink(target.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot link " + path);
    return path;
}

void FixtureTree::SetTime(std::string_view relative, std::int64_t time) const
{
    const timespec times[2] = {{static_cast<time_t>(time), 0}, {static_cast<time_t>(time), 0}};
    if (utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + Path(relative));
}

std::string MemoryDirectoryLister::Key(const std::string& folder) { return WithoutSlash(folder); }

// Registers the folder and, by recursion, those above it, then lists it in its parent. For "/a/b"
// this puts a into "/" and b into "/a". The early return for a known folder keeps it from being
// entered in its parent twice.
void MemoryDirectoryLister::EnsureFolder(const std::string& path)
{
    const std::string key = Key(path);
    if (folders_.count(key))
        return;
    // Creates an empty item list, so listing a folder without content succeeds instead of giving
    // ENOENT.
    folders_[key];
    const std::size_t slash = key.find_last_of('/');
    if (slash == std::string::npos || key == "/")
        return;
    // For "/a" the slash is at position 0 and the substring would be empty, so the root is named
    // explicitly.
    const std::string parent = slash == 0 ? "/" : key.substr(0, slash);
    EnsureFolder(parent);
    DirectoryItem item;
    item.name = key.substr(slash + 1);
    item.attributes = FileAttribute::Directory;
    folders_[Key(parent)].push_back(item);
}

void MemoryDirectoryLister::AddFolder(const std::string& path) { EnsureFolder(path); }

void MemoryDirectoryLister::AddItem(const std::string& folder, DirectoryItem item)
{
    EnsureFolder(folder);
    folders_[Key(folder)].push_back(std::move(item));
}

void MemoryDirectoryLister::AddFile(const std::string& path, std::uint64_t size, std::int64_t created)
{
    const std::size_t slash = path.find_last_of('/');
    DirectoryItem item;
    item.name = path.substr(slash + 1);
    item.attributes = FileAttribute::Normal;
    item.size = size;
    item.created = item.accessed = item.written = created;
    AddItem(slash == 0 ? "/" : path.substr(0, slash), std::move(item));
}

void MemoryDirectoryLister::Fail(const std::string& folder, int error) { errors_[Key(folder)] = error; }

// Appends to the vector without clearing it. The items go in before the error lookup, so a folder
// set to fail can still deliver a partial listing, and a set error takes precedence over ENOENT.
int MemoryDirectoryLister::List(const std::string& folder, std::vector<DirectoryItem>& items)
{
    const std::string key = Key(folder);
    listed.push_back(key);
    const auto found = folders_.find(key);
    if (found != folders_.end())
        items.insert(items.end(), found->second.begin(), found->second.end());
    const auto error = errors_.find(key);
    if (error != errors_.end())
        return error->second;
    return found == folders_.end() ? ENOENT : 0;
}

void RefusingDirectoryLister::Refuse(const std::string& folder, int error) { refused_[WithoutSlash(folder)] = error; }

int RefusingDirectoryLister::List(const std::string& folder, std::vector<DirectoryItem>& items)
{
    const auto refused = refused_.find(WithoutSlash(folder));
    // A refused folder returns here, so its items are left untouched and the wrapped lister isn't
    // asked.
    if (refused != refused_.end())
        return refused->second;
    return inner_.List(folder, items);
}

// Records the question even when no volume is found; in that case the caller's answer stays
// unchanged.
bool FixedVolumeQuery::Describe(const std::string& folder, VolumeInfo& answer)
{
    asked.push_back(folder);
    if (found)
        answer = info;
    return found;
}

} // namespace orvex::test
