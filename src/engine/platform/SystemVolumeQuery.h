#pragma once

#include "platform/VolumeQuery.h"

#include <string>

namespace orvex {

/// The volume queries of the running Linux system: the mount from
/// /proc/self/mountinfo, the label from /dev/disk/by-label or, failing that,
/// from the device's superblock (libblkid), and the drive kind from sysfs.
class SystemVolumeQuery : public VolumeQuery {
public:
    /// Where the system's tables are; a test points these into a fixture.
    struct Paths {
        std::string mountInfo = "/proc/self/mountinfo";
        std::string sysBlock = "/sys/dev/block";     ///< holds MAJOR:MINOR links
        std::string byLabel = "/dev/disk/by-label";  ///< udev's label links
        bool probeDevices = true;                    ///< read labels with libblkid
    };

    SystemVolumeQuery() = default;
    explicit SystemVolumeQuery(Paths paths) : paths_(std::move(paths)) {}

    bool Describe(const std::string& folder, VolumeInfo& info) override;

    /// The kind of drive for a file system of type `fileSystem` on the block
    /// device whose sysfs folder is `sysDevice` (for example
    /// /sys/dev/block/8:17); empty when there is no block device.
    static DriveKind KindOf(const std::string& fileSystem, const std::string& sysDevice);

    /// The label in the file system superblock of `device` (a block device
    /// or an image file); empty when it has none or cannot be read.
    static std::string ProbeLabel(const std::string& device);

    /// Resolves udev's \xNN escapes in a /dev/disk/by-label name.
    static std::string UnescapeLabel(const std::string& name);

private:
    std::string LabelFromLinks(unsigned major, unsigned minor) const;
    Paths paths_;
};

} // namespace orvex
