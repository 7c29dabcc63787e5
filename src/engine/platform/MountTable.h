#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// One line of /proc/self/mountinfo, with the escapes of its text fields
/// resolved.
struct MountEntry {
    int id = 0;                 ///< mount ID (what statx reports as stx_mnt_id)
    int parentId = 0;
    unsigned major = 0;         ///< device number of the mounted file system
    unsigned minor = 0;
    std::string root;           ///< folder of the file system mounted here
    std::string mountPoint;     ///< where it is mounted, as an absolute path
    std::string fileSystem;     ///< file system type, for example "ext4", "iso9660"
    std::string source;         ///< mount source, for example "/dev/sdb1"
};

/// The mount table of the process, and the questions the scan asks it.
class MountTable {
public:
    /// Parses the text of a mountinfo file; malformed lines are skipped.
    static MountTable Parse(std::string_view text);
    /// Reads and parses `fileName` (normally /proc/self/mountinfo); an empty
    /// table when it cannot be read.
    static MountTable Read(const std::string& fileName = "/proc/self/mountinfo");

    /// Resolves the octal escapes (\040 blank, \011 tab, \012 line feed,
    /// \134 backslash) the kernel writes into mount paths.
    static std::string Unescape(std::string_view field);

    /// The mount that holds `path` (absolute, without "." or ".." parts and
    /// without symbolic links). With `mountId` > 0 the entry with that ID is
    /// taken when present; otherwise the mount point that is the longest
    /// whole-component prefix of `path`, the later of equal ones (a mount
    /// over another hides it). Null when nothing matches.
    const MountEntry* Find(const std::string& path, std::uint64_t mountId = 0) const;

    /// `path` relative to `mountPoint`, beginning with "/": the mount point
    /// is removed once from the front, never elsewhere ("/media/a" below
    /// "/media" gives "/a"; any path below "/" stays as it is).
    static std::string PathBelow(const std::string& path, const std::string& mountPoint);

    const std::vector<MountEntry>& Entries() const { return entries_; }

private:
    std::vector<MountEntry> entries_;
};

} // namespace orvex
