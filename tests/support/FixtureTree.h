#pragma once

#include "platform/DirectoryLister.h"
#include "platform/VolumeQuery.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::test {

/// Builds a folder tree on disk below an existing folder (normally a
/// TempDir). Paths are relative to the root and "/" separated; folders on
/// the way are created. Large files are sparse, so a test can have files of
/// gigabytes without writing them.
class FixtureTree {
public:
    explicit FixtureTree(std::string root) : root_(std::move(root)) {}

    const std::string& Root() const { return root_; }
    /// Root() + "/" + relative.
    std::string Path(std::string_view relative) const;

    /// A file of `size` bytes (a hole, no data written); returns its path.
    std::string File(std::string_view relative, std::uint64_t size = 0) const;
    /// A file holding `content`.
    std::string Text(std::string_view relative, std::string_view content) const;
    /// A folder (and the folders above it).
    std::string Folder(std::string_view relative) const;
    /// A symbolic link at `relative` whose target text is `target`.
    std::string Link(std::string_view relative, const std::string& target) const;
    /// Sets the access and modification time of `relative` (the link itself
    /// for a link) to the Unix time `time`.
    void SetTime(std::string_view relative, std::int64_t time) const;

private:
    std::string root_;
};

/// A directory lister that lists a tree held in memory, in exactly the order
/// its items were added, so a test can fix the order a file system would
/// choose. Folders are named by their full path, with or without "/" at the
/// end.
class MemoryDirectoryLister : public orvex::DirectoryLister {
public:
    /// Adds a file at the full path `path` (the folders above it are added
    /// to their parents as needed).
    void AddFile(const std::string& path, std::uint64_t size = 0, std::int64_t created = 0);
    /// Adds a folder at the full path `path`.
    void AddFolder(const std::string& path);
    /// Adds an item as it stands to the folder `folder`.
    void AddItem(const std::string& folder, orvex::DirectoryItem item);
    /// Makes List(folder) report `error`; its items are still listed.
    void Fail(const std::string& folder, int error);

    int List(const std::string& folder, std::vector<orvex::DirectoryItem>& items) override;

    /// The folders listed so far, in order.
    std::vector<std::string> listed;

private:
    static std::string Key(const std::string& folder);
    void EnsureFolder(const std::string& path);

    std::map<std::string, std::vector<orvex::DirectoryItem>> folders_;
    std::map<std::string, int> errors_;
};

/// Lists through another lister, but refuses the named folders as an
/// unreadable folder would (root reads folders that chmod has closed, so
/// tests close them here).
class RefusingDirectoryLister : public orvex::DirectoryLister {
public:
    explicit RefusingDirectoryLister(orvex::DirectoryLister& inner) : inner_(inner) {}
    /// `folder` full path, with or without "/" at the end.
    void Refuse(const std::string& folder, int error);

    int List(const std::string& folder, std::vector<orvex::DirectoryItem>& items) override;

private:
    orvex::DirectoryLister& inner_;
    std::map<std::string, int> refused_;
};

/// A volume query with a fixed answer, for a test that needs a mount point,
/// a label or a kind of drive where the real system has none. The answer
/// may be changed between questions.
class FixedVolumeQuery : public orvex::VolumeQuery {
public:
    explicit FixedVolumeQuery(orvex::VolumeInfo answer, bool found = true) : info(std::move(answer)), found(found) {}
    /// Every folder lies on an ext4 volume of `kind` mounted at `mountPoint`.
    FixedVolumeQuery(orvex::DriveKind kind, std::string mountPoint)
        : FixedVolumeQuery(orvex::VolumeInfo{std::move(mountPoint), "", "ext4", kind})
    {
    }
    bool Describe(const std::string& folder, orvex::VolumeInfo& info) override;

    orvex::VolumeInfo info;         ///< the answer
    bool found;                     ///< false: no volume is found
    std::vector<std::string> asked; ///< folders asked about
};

} // namespace orvex::test
