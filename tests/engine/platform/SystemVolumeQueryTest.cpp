/*
 * Checks how a folder is traced to its volume and how that volume's kind and label are found.
 * Describe looks the path up in a mount table, follows the device number into sysfs and fills a
 * VolumeInfo; KindOf, UnescapeLabel and ProbeLabel are also tested alone. Most tests replace the
 * system's files with small copies in a temporary folder, so they need neither real drives nor
 * root rights. One test asks the running system instead.
 */
#include "platform/SystemVolumeQuery.h"

#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <cstdlib>

using orvex::DriveKind;
using orvex::SystemVolumeQuery;
using orvex::VolumeInfo;
using orvex::test::FixtureTree;
using orvex::test::TempDir;

TEST(SystemVolumeQuery, DriveKindFromSysfs)
{
    // A small copy of the sysfs layout: /sys/dev/block/M:m links to the
    // device folder; partitions sit below their disk.
    TempDir dir;
    FixtureTree sys(dir.Path());
    // The flag says 0 for this USB disk just as for the fixed disk sda, yet Removable is expected.
    // The kind therefore has to come from the usb1 part of the path behind the link.
    sys.Text("devices/pci0/usb1/1-1/host6/block/sdb/removable", "0\n");
    sys.Text("devices/pci0/usb1/1-1/host6/block/sdb/sdb1/partition", "1\n");
    sys.Text("devices/pci0/ata1/block/sda/removable", "0\n");
    sys.Text("devices/pci0/ata1/block/sda/sda1/partition", "1\n");
    // The flag belongs to the disk, while dev/179:1 links to the partition below it, so the lookup
    // has to go up one folder to find it.
    sys.Text("devices/pci0/mmc0/block/mmcblk0/removable", "1\n");
    sys.Text("devices/pci0/mmc0/block/mmcblk0/mmcblk0p1/partition", "1\n");
    // Also marked removable, but the answer must be Optical: the optical check has to come before
    // the flag.
    sys.Text("devices/pci0/ata2/block/sr0/removable", "1\n");
    // The three rows using this device differ only in the file system, which alone decides between
    // Optical and Other.
    sys.Text("devices/virtual/block/loop0/removable", "0\n");
    sys.Link("dev/8:17", "../devices/pci0/usb1/1-1/host6/block/sdb/sdb1");
    sys.Link("dev/8:1", "../devices/pci0/ata1/block/sda/sda1");
    sys.Link("dev/179:1", "../devices/pci0/mmc0/block/mmcblk0/mmcblk0p1");
    sys.Link("dev/11:0", "../devices/pci0/ata2/block/sr0");
    sys.Link("dev/7:0", "../devices/virtual/block/loop0");

    struct Case {
        const char* why;
        const char* fileSystem;
        std::string device;
        DriveKind kind;
    };
    const std::string block = dir.Path() + "/dev/";
    const Case cases[] = {
        {"partition of a USB disk", "vfat", block + "8:17", DriveKind::Removable},
        {"partition of a fixed disk", "ext4", block + "8:1", DriveKind::Other},
        {"card reader marks the disk removable", "exfat", block + "179:1", DriveKind::Removable},
        {"optical drive", "auto", block + "11:0", DriveKind::Optical},
        {"image of a CD on a loop device", "iso9660", block + "7:0", DriveKind::Optical},
        {"DVD file system", "udf", block + "7:0", DriveKind::Optical},
        {"loop device with a disk file system", "ext4", block + "7:0", DriveKind::Other},
        {"no block device", "tmpfs", "", DriveKind::Other},
        {"device missing in sysfs", "ext4", block + "8:99", DriveKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemVolumeQuery::KindOf(c.fileSystem, c.device), c.kind) << c.why;
}

TEST(SystemVolumeQuery, DescribesTheMountOfAFolder)
{
    TempDir dir;
    FixtureTree fixture(dir.Path());
    const std::string medium = fixture.Folder("medium\tmit Blank/Daten");
    const std::string mountPoint = dir.Path() + "/medium\tmit Blank";
    // The kernel writes blanks and tabs in mount points as octal escapes, since blanks separate
    // the fields. A raw blank here would split the path and shift the fields behind it.
    std::string escaped;
    for (char c : mountPoint)
        escaped += c == ' ' ? std::string("\\040") : c == '\t' ? std::string("\\011") : std::string(1, c);
    // Both mounts hold the folder, "/" as well as the medium; the deeper one has to win. Its
    // device number 0:4242 is the name of the link made in sys/dev below.
    fixture.Text("mountinfo", "1 0 254:0 / / rw - ext4 /dev/nonexistent rw\n"
                              "99 1 0:4242 / " + escaped + " rw - vfat none rw\n");
    fixture.Text("sys/devices/usb1/block/sdz/removable", "1\n");
    fixture.Link("sys/dev/0:4242", "../devices/usb1/block/sdz");

    SystemVolumeQuery::Paths paths;
    paths.mountInfo = dir.Path() + "/mountinfo";
    paths.sysBlock = dir.Path() + "/sys/dev";
    paths.byLabel = dir.Path() + "/by-label";
    // With probing off and no by-label folder in the fixture there is no source for a label, hence
    // the empty label expected below.
    paths.probeDevices = false;
    SystemVolumeQuery query(paths);
    VolumeInfo info;
    ASSERT_TRUE(query.Describe(medium, info));
    EXPECT_EQ(info.mountPoint, mountPoint);
    EXPECT_EQ(info.fileSystem, "vfat");
    EXPECT_EQ(info.kind, DriveKind::Removable);
    EXPECT_EQ(info.label, "");

    // Without a readable mount table no mount can be found, and Describe reports that by returning
    // false.
    paths.mountInfo = dir.Path() + "/missing";
    SystemVolumeQuery empty(paths);
    EXPECT_FALSE(empty.Describe(medium, info));
}

TEST(SystemVolumeQuery, RunningSystemHasARootMount)
{
    // Inside a chroot the process's root is no mount point and the kernel
    // lists none for "/"; the raw table is checked here on its own, so that
    // a fault of our parser still fails the test everywhere else.
    std::ifstream raw("/proc/self/mountinfo");
    // Stays false as well when the table cannot be opened, in which case the test is skipped, not
    // failed.
    bool rootListed = false;
    for (std::string line; std::getline(raw, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        if (fields >> id >> parent >> device >> root >> mountPoint && mountPoint == "/")
            rootListed = true;
    }
    if (!rootListed)
        GTEST_SKIP() << "this process's root is not a mount point (a chroot)";

    VolumeInfo info;
    ASSERT_TRUE(SystemVolumeQuery().Describe("/", info));
    EXPECT_EQ(info.mountPoint, "/");
    EXPECT_FALSE(info.fileSystem.empty());
}

TEST(SystemVolumeQuery, UnescapesUdevLabels)
{
    EXPECT_EQ(SystemVolumeQuery::UnescapeLabel("MEIN\\x20STICK"), "MEIN STICK");
    // Only a backslash, x and two hex digits form an escape: \x2f becomes '/', while \xZZ stays as
    // it is.
    EXPECT_EQ(SystemVolumeQuery::UnescapeLabel("A\\x2fB\\xZZ"), "A/B\\xZZ");
}

TEST(SystemVolumeQuery, ReadsTheLabelFromTheSuperblock)
{
    // The few fields of an ext2 superblock that identify it, in an image file.
    std::string image(65536, '\0');
    // Stores the lowest byte first whatever the machine's own byte order: 64 becomes 40 00 00 00
    // in hex.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The superblock starts 1024 bytes into the image, and the offsets below count from there.
    constexpr std::size_t Super = 1024;
    put32(Super + 0, 16);  // inodes
    put32(Super + 4, 64);  // blocks of 1 KiB
    image[Super + 56] = '\x53';
    image[Super + 57] = '\xEF'; // magic 0xEF53
    put32(Super + 76, 1);  // revision
    // Replaces exactly as many bytes as the text has. A different length would shift the rest of
    // the image; the zeros behind the text end the label.
    image.replace(Super + 120, 11, "MEDIUM 2007");
    TempDir dir;
    EXPECT_EQ(SystemVolumeQuery::ProbeLabel(dir.Write("ext2.img", image)), "MEDIUM 2007");
    // The same size without the magic number: nothing is recognised, and the label is empty just
    // as for a missing file.
    EXPECT_EQ(SystemVolumeQuery::ProbeLabel(dir.Write("leer.img", std::string(65536, '\0'))), "");
    EXPECT_EQ(SystemVolumeQuery::ProbeLabel(dir.File("fehlt.img")), "");
}
