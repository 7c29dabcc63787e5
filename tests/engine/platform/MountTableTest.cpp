#include "platform/MountTable.h"

#include <gtest/gtest.h>

using orvex::MountEntry;
using orvex::MountTable;

namespace {

const char* const Table =
    "22 1 0:21 / /proc rw,relatime - proc proc rw\n"
    "1 0 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 1 8:17 / /media/user/USB\\040STICK rw,nosuid master:5 shared:7 - vfat /dev/sdb1 rw\n"
    "41 1 11:0 / /media/cd rw - iso9660 /dev/sr0 ro\n"
    "42 1 8:33 / /media/a rw - ext4 /dev/sdc1 rw\n"
    "this line is broken\n"
    "43 1 8:34 / /media/a rw - ext4 /dev/sdc2 rw\n"  // mounted over the one before
    "44 1 0:50 /sub /srv/back\\134slash\\011tab rw - btrfs /dev/sdd rw";

} // namespace

TEST(MountTable, ParsesFieldsAndEscapes)
{
    const MountTable table = MountTable::Parse(Table);
    ASSERT_EQ(table.Entries().size(), 7u);
    const MountEntry& stick = table.Entries()[2];
    EXPECT_EQ(stick.id, 40);
    EXPECT_EQ(stick.major, 8u);
    EXPECT_EQ(stick.minor, 17u);
    EXPECT_EQ(stick.mountPoint, "/media/user/USB STICK"); // optional fields skipped
    EXPECT_EQ(stick.fileSystem, "vfat");
    EXPECT_EQ(stick.source, "/dev/sdb1");
    const MountEntry& last = table.Entries()[6];
    EXPECT_EQ(last.root, "/sub");
    EXPECT_EQ(last.mountPoint, "/srv/back\\slash\ttab"); // no line end after the last line
    EXPECT_EQ(MountTable::Unescape("a\\040b\\12c\\"), "a b\\12c\\"); // only whole escapes
}

TEST(MountTable, FindsTheMountOfAPath)
{
    const MountTable table = MountTable::Parse(Table);
    struct Case {
        const char* path;
        std::uint64_t mountId;
        const char* mountPoint;
    };
    const Case cases[] = {
        {"/media/user/USB STICK/Daten", 0, "/media/user/USB STICK"},
        {"/media/user/USB STICK", 0, "/media/user/USB STICK"},
        {"/media/user/USB STICKER", 0, "/"}, // whole components only
        {"/media/cd/x", 0, "/media/cd"},
        {"/home/user", 0, "/"},
        {"/media/a/x", 0, "/media/a"},
        {"/media/a/x", 42, "/media/a"},       // the ID names the mount exactly
        {"/home/user", 40, "/"},              // an ID that does not hold the path is not taken
    };
    for (const Case& c : cases) {
        const MountEntry* entry = table.Find(c.path, c.mountId);
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_EQ(entry->mountPoint, c.mountPoint) << c.path;
    }
    // Of two mounts on one point the later one is visible.
    EXPECT_EQ(table.Find("/media/a/x")->id, 43);
    EXPECT_EQ(table.Find("/media/a/x", 42)->id, 42);
    EXPECT_EQ(MountTable::Parse("").Find("/x"), nullptr);
}

TEST(MountTable, PathBelowRemovesTheMountPointOnce)
{
    struct Case {
        const char* path;
        const char* mountPoint;
        const char* below;
    };
    const Case cases[] = {
        {"/media/a/Daten/x.doc", "/media/a", "/Daten/x.doc"},
        {"/media/a/media/a/x", "/media/a", "/media/a/x"}, // the text again further down stays
        {"/media/a", "/media/a", "/"},
        {"/home/x", "/", "/home/x"},
        {"/media/ab/x", "/media/a", "/media/ab/x"},       // not below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountTable::PathBelow(c.path, c.mountPoint), c.below) << c.path;
}
