#pragma once

#include <string>

namespace orvex {

/// What kind of drive holds a folder, for the question before a medium is
/// read: removable and optical media are read without asking.
enum class DriveKind {
    Removable, ///< USB stick, memory card, removable disk
    Optical,   ///< CD, DVD, Blu-ray, or an iso9660/udf image
    Other,     ///< fixed disk, network or virtual file system
};

/// The volume that holds a folder.
struct VolumeInfo {
    std::string mountPoint;   ///< where the volume is mounted ("/" for the root)
    std::string label;        ///< file system label as stored, empty when it has none
    std::string fileSystem;   ///< file system type
    DriveKind kind = DriveKind::Other;
};

/// Answers questions about the volume that holds a folder. The scan asks
/// only through this interface, so that a test can put a mount point or a
/// label where it needs one.
class VolumeQuery {
public:
    virtual ~VolumeQuery() = default;

    /// Describes the volume of `folder`, an absolute path without symbolic
    /// links (as realpath gives it). False when no mount holds it.
    virtual bool Describe(const std::string& folder, VolumeInfo& info) = 0;
};

} // namespace orvex
