/*
 * Describes the volume that holds a folder by joining several system tables. Describe finds the
 * mount entry, settles on one block device number and uses it as the key for the rest: the sysfs
 * folder from which KindOf derives the drive kind, and the label link that LabelFromLinks searches
 * for. ProbeLabel reads the device itself only when no link gave a label. The table locations come
 * from paths_, and a missing or unreadable source leads to an empty label or DriveKind::Other, not
 * to an error.
 */
#include "platform/SystemVolumeQuery.h"

#include "platform/MountTable.h"

#include <blkid.h>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvex {

namespace {

// A file that cannot be opened gives the empty text, so a missing sysfs attribute simply compares
// unequal to "1".
std::string FirstLine(const std::string& fileName)
{
    std::ifstream in(fileName);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string RealPath(const std::string& path)
{
    // With a null buffer realpath allocates the result, which has to be freed here.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Doubles as the test for a hex digit: UnescapeLabel accepts an escape only when both digits
    // give 0 or more.
    return -1;
}

} // namespace

std::string SystemVolumeQuery::UnescapeLabel(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape needs four characters, so the last one, at i + 3, must still lie in the name.
        // Anything incomplete or not hexadecimal is copied literally.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexValue(name[i + 2]) >= 0 &&
            HexValue(name[i + 3]) >= 0) {
            // For "\x20" this is 2 * 16 + 0 = 32, a space. An escape yields one byte, so a
            // multi-byte UTF-8 letter is put together from several escapes.
            out.push_back(static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3])));
            i += 3;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

// Reading the superblock needs read access to the device, so this is the
// fallback behind udev's links.
std::string SystemVolumeQuery::ProbeLabel(const std::string& device)
{
    blkid_probe probe = blkid_new_probe_from_filename(device.c_str());
    if (!probe)
        return {};
    std::string label;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
    // 0 means exactly one consistent result; nothing found, an ambiguous result and an error all
    // leave the label empty.
    if (blkid_do_safeprobe(probe) == 0) {
        const char* value = nullptr;
        std::size_t length = 0;
        // The length may count a terminating NUL, which must not become part of the label. The
        // value belongs to the probe, so it is copied before the probe is freed.
        if (blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value)
            label.assign(value, length > 0 && value[length - 1] == '\0' ? length - 1 : length);
    }
    blkid_free_probe(probe);
    return label;
}

DriveKind SystemVolumeQuery::KindOf(const std::string& fileSystem, const std::string& sysDevice)
{
    // The file system type decides first, so an optical image counts as optical even without a
    // block device.
    if (fileSystem == "iso9660" || fileSystem == "udf")
        return DriveKind::Optical;
    if (sysDevice.empty())
        return DriveKind::Other;
    // The MAJOR:MINOR entry is a link; only the resolved path has the disk as the parent of its
    // partition and shows the bus the device hangs on.
    const std::string device = RealPath(sysDevice);
    if (device.empty())
        return DriveKind::Other;
    // A partition has its "removable" flag on the disk above it.
    std::string disk = device;
    struct stat info {};
    // Only partitions have a "partition" attribute. For one, .../block/sdb/sdb1 is cut to
    // .../block/sdb; a whole disk stays as it is.
    if (stat((device + "/partition").c_str(), &info) == 0)
        disk = device.substr(0, device.find_last_of('/'));
    if (BaseName(disk).starts_with("sr"))
        return DriveKind::Optical;
    if (FirstLine(disk + "/removable") == "1")
        return DriveKind::Removable;
    // USB hard disks often report 0 in "removable", so a USB bus in the device path counts as
    // well.
    if (device.find("/usb") != std::string::npos)
        return DriveKind::Removable;
    return DriveKind::Other;
}

std::string SystemVolumeQuery::LabelFromLinks(unsigned major, unsigned minor) const
{
    DIR* dir = opendir(paths_.byLabel.c_str());
    if (!dir)
        return {};
    std::string label;
    while (const dirent* record = readdir(dir)) {
        if (record->d_name[0] == '.')
            continue;
        struct stat info {};
        // stat follows the link to the device node, whose st_rdev is the number to compare; a
        // dangling link is passed over.
        if (stat((paths_.byLabel + "/" + record->d_name).c_str(), &info) == 0 && S_ISBLK(info.st_mode) &&
            ::major(info.st_rdev) == major && ::minor(info.st_rdev) == minor) {
            label = UnescapeLabel(record->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

bool SystemVolumeQuery::Describe(const std::string& folder, VolumeInfo& info)
{
    // The table is read anew on each call, so mounts that changed since the last one are seen.
    const MountTable table = MountTable::Read(paths_.mountInfo);
    std::uint64_t mountId = 0;
    struct statx folderInfo {};
    // The mask is checked because a kernel may succeed without filling in the mount ID; mountId
    // then stays 0. AT_NO_AUTOMOUNT keeps the query from triggering a mount.
    if (statx(AT_FDCWD, folder.c_str(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &folderInfo) == 0 &&
        (folderInfo.stx_mask & STATX_MNT_ID) != 0)
        mountId = folderInfo.stx_mnt_id;
    const MountEntry* mount = table.Find(folder, mountId);
    if (!mount)
        return false;
    // Reset only once a mount is found: on false the caller's info is unchanged, on true no old
    // label or kind survives.
    info = VolumeInfo{};
    info.mountPoint = mount->mountPoint;
    info.fileSystem = mount->fileSystem;

    // The block device: the mount source where it names one (btrfs and
    // others report an anonymous device number in the table), else the
    // device number of the table entry.
    unsigned major = mount->major;
    unsigned minor = mount->minor;
    std::string device;
    struct stat sourceInfo {};
    if (mount->source.starts_with("/dev/") && stat(mount->source.c_str(), &sourceInfo) == 0 &&
        S_ISBLK(sourceInfo.st_mode)) {
        major = ::major(sourceInfo.st_rdev);
        minor = ::minor(sourceInfo.st_rdev);
        device = mount->source;
    }
    const std::string sysDevice = paths_.sysBlock + "/" + std::to_string(major) + ":" + std::to_string(minor);
    struct stat sysInfo {};
    // A mount without a block device, such as tmpfs, has no sysfs entry for its number. It then
    // gets no label, and its kind rests on the file system type alone.
    const bool isBlock = !device.empty() || stat(sysDevice.c_str(), &sysInfo) == 0;
    if (isBlock && device.empty())
        device = "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);

    info.kind = KindOf(mount->fileSystem, isBlock ? sysDevice : std::string());
    if (isBlock) {
        info.label = LabelFromLinks(major, minor);
        if (info.label.empty() && paths_.probeDevices)
            info.label = ProbeLabel(device);
    }
    return true;
}

} // namespace orvex
