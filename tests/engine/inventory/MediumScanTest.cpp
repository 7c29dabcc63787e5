/*
 * Scans folder trees and checks the inventory rows that come back: paths, split names, size and
 * date texts, unreadable folders, volume name and cancellation. A test fills a temporary folder or
 * an in-memory lister, hands MediumScan that lister together with a fixed volume answer, and
 * compares the result. Rows come back sorted by the bytes of their paths, so the tests compare
 * whole lists or address rows by index. The size and file name helpers behind the row texts are
 * also tested by themselves with plain tables.
 */
#include "inventory/MediumScan.h"

#include "inventory/InventoryFormat.h"
#include "platform/PosixDirectoryLister.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

using namespace orvex;
using orvex::test::FixedVolumeQuery;
using orvex::test::FixtureTree;
using orvex::test::MemoryDirectoryLister;
using orvex::test::RefusingDirectoryLister;
using orvex::test::TempDir;

namespace {

// Central European time without relying on the zone database.
class CentralEuropeanTime {
public:
    CentralEuropeanTime()
    {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        // A POSIX zone rule counts hours west of Greenwich as positive, so CET-1 means UTC+1.
        // Summer time runs from the last Sunday in March to the last Sunday in October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // Puts the environment back as it was found, since later tests in the same process share it. A
    // TZ that was not set before is removed again, not left behind as an empty value.
    ~CentralEuropeanTime()
    {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// A volume mounted at the root of the test's folder, so paths below it read
// as on a medium of their own.
VolumeInfo VolumeAt(const std::string& mountPoint, std::string label)
{
    VolumeInfo info;
    info.mountPoint = mountPoint;
    info.label = std::move(label);
    return info;
}

// The test folder as the scan sees it, with any symbolic link in the
// temporary directory's own path resolved.
std::string Real(const std::string& path) { return std::filesystem::canonical(path).string(); }

std::vector<std::string> RowPaths(const MediumScanResult& result)
{
    std::vector<std::string> paths;
    for (const InventoryRow& row : result.rows)
        paths.push_back(row.path);
    return paths;
}

} // namespace

// Follows one tree from the listing to the finished texts. Nine files give nine rows; the empty
// folder Leer adds neither a row nor an unreadable entry.
TEST(MediumScan, RowsOfARealTree)
{
    PosixDirectoryLister disk;
    TempDir temp;
    const std::string root = Real(temp.Path());
    FixtureTree tree(root);
    tree.File("Daten/a.txt", 1536);
    tree.File("Daten/B.txt", 0);
    tree.File("Daten/Sub/c.txt", 1023);
    tree.File("Daten/Sub/archiv.tar.gz", 5000000);
    tree.File("Daten/.profile", 1);
    tree.File("Daten/LIESMICH", 1024);
    tree.File("Daten/Bericht, Teil [2] Entwurf.doc", 10);
    tree.File("Daten/Größe Ü.txt", 10);
    // E4 on its own is not valid UTF-8, yet the row must read "altä.txt". The dot after the escape
    // matters: a hexadecimal digit in its place would become part of \x.
    tree.File("Daten/alt\xE4.txt", 10); // a name written with the Windows code page
    tree.Folder("Daten/Leer");

    FixedVolumeQuery volumes(VolumeAt(root, "STICK \xC4")); // label in the Windows code page
    std::atomic<std::uint32_t> counter = 0;
    const MediumScanResult result =
        MediumScan(disk, volumes).Scan(root, nullptr, &counter);
    ASSERT_TRUE(result.opened);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(counter.load(), result.rows.size());
    EXPECT_EQ(result.volumeName, "STICK Ä");
    EXPECT_EQ(result.mountPoint, root);
    EXPECT_TRUE(result.unreadableFolders.empty());

    struct Expected {
        const char* path;
        const char* name;
        const char* type;
        const char* size;
    };
    // Full-path byte order: "." and upper case before "/" is not an issue
    // here, "B" < "Sub" < "a", and UTF-8 and code-page bytes after ASCII.
    const Expected expected[] = {
        {"/Daten/.profile", "", ".profile", "1 Byte"},
        {"/Daten/B.txt", "B", ".txt", "0 Byte"},
        {"/Daten/Bericht, Teil [2] Entwurf.doc", "Bericht, Teil [2] Entwurf", ".doc", "10 Byte"},
        {"/Daten/Größe Ü.txt", "Größe Ü", ".txt", "10 Byte"},
        {"/Daten/LIESMICH", "LIESMICH", "", "1.00 KB"},
        {"/Daten/Sub/archiv.tar.gz", "archiv.tar", ".gz", "4.77 MB"},
        {"/Daten/Sub/c.txt", "c", ".txt", "1023 Byte"},
        {"/Daten/a.txt", "a", ".txt", "1.50 KB"},
        {"/Daten/altä.txt", "altä", ".txt", "10 Byte"},
    };
    // Stops here on a wrong count, as the loop below indexes both lists with the same i.
    ASSERT_EQ(result.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const InventoryRow& row = result.rows[i];
        EXPECT_EQ(row.path, expected[i].path);
        EXPECT_EQ(row.name, expected[i].name) << row.path;
        EXPECT_EQ(row.fileType, expected[i].type) << row.path;
        EXPECT_EQ(row.sizeText, expected[i].size) << row.path;
        EXPECT_EQ(row.remark, "");
        EXPECT_EQ(row.classification, "");
        EXPECT_EQ(row.dateText.size(), 10u) << row.path;
    }
}

// The unit follows from the exact size and rounding comes after it: 1048575 / 1024 is 1023.999,
// still KB, and prints as 1024.00. The 3 GB size exceeds a signed 32-bit number, the 5 GB size an
// unsigned one too.
TEST(MediumScan, SparseFilesOfLargeSizes)
{
    PosixDirectoryLister disk;
    TempDir temp;
    const std::string root = Real(temp.Path());
    FixtureTree tree(root);
    struct Case {
        const char* name;
        std::uint64_t size;
        const char* text;
    };
    // The names a to d sort in the order of the table, so row i belongs to case i.
    const Case cases[] = {
        {"a", 1048575, "1024.00 KB"}, // one byte short of a megabyte still reads as kilobytes
        {"b", 1048576, "1.00 MB"},
        {"c", 3221225472ull, "3.00 GB"},
        {"d", 5ull << 30, "5.00 GB"}, // beyond 32 bits
    };
    for (const Case& c : cases)
        tree.File(c.name, c.size);
    FixedVolumeQuery volumes(VolumeAt(root, ""));
    const MediumScanResult result = MediumScan(disk, volumes).Scan(root);
    ASSERT_EQ(result.rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(result.rows[i].sizeText, cases[i].text) << cases[i].size;
    EXPECT_EQ(result.volumeName, "<unbekannt>");
}

// Row paths start at the mount point and not at the chosen folder: scanning root/Daten still gives
// "/Daten/a.txt".
TEST(MediumScan, PathsBelowTheMountPoint)
{
    PosixDirectoryLister disk;
    TempDir temp;
    const std::string root = Real(temp.Path());
    FixtureTree tree(root);
    tree.File("Daten/B.txt");
    tree.File("Daten/Sub/c.txt");
    tree.File("Daten/a.txt");
    tree.File("Anderes/x.txt");
    const std::vector<std::string> daten{"/Daten/B.txt", "/Daten/Sub/c.txt", "/Daten/a.txt"};

    FixedVolumeQuery volumes(VolumeAt(root, "L"));
    const MediumScan scan(disk, volumes);
    // The drive root gives paths from its top, a folder keeps its own name
    // in front, and a trailing "/" or a link to the folder changes nothing.
    EXPECT_EQ(RowPaths(scan.Scan(root)),
              (std::vector<std::string>{"/Anderes/x.txt", "/Daten/B.txt", "/Daten/Sub/c.txt", "/Daten/a.txt"}));
    EXPECT_EQ(RowPaths(scan.Scan(root + "/Daten")), daten);
    EXPECT_EQ(RowPaths(scan.Scan(root + "/Daten/")), daten);
    tree.Link("verweis", "Daten");
    EXPECT_EQ(RowPaths(scan.Scan(root + "/verweis")), daten);
    // The link was resolved before the volume was looked up, so the query saw the target folder
    // and not root/verweis.
    EXPECT_EQ(volumes.asked.back(), root + "/Daten");

    // Without a known mount the whole path is shown.
    FixedVolumeQuery none(VolumeInfo{}, false);
    const MediumScanResult unmounted = MediumScan(disk, none).Scan(root + "/Anderes");
    EXPECT_EQ(RowPaths(unmounted), (std::vector<std::string>{root + "/Anderes/x.txt"}));
    EXPECT_EQ(unmounted.volumeName, "<unbekannt>");
}

// The link leads from Daten/Sub back to root, so following it would walk the same tree again and
// again. It becomes one row instead.
TEST(MediumScan, LinkLoopIsListedNotFollowed)
{
    PosixDirectoryLister disk;
    TempDir temp;
    const std::string root = Real(temp.Path());
    FixtureTree tree(root);
    tree.File("Daten/x.txt");
    tree.Link("Daten/Sub/zurueck", "../..");
    FixedVolumeQuery volumes(VolumeAt(root, "L"));
    const MediumScanResult result = MediumScan(disk, volumes).Scan(root);
    EXPECT_EQ(RowPaths(result), (std::vector<std::string>{"/Daten/Sub/zurueck", "/Daten/x.txt"}));
    // A symbolic link's own size is the length of its target text: "../.." has five characters.
    EXPECT_EQ(result.rows[0].sizeText, "5 Byte");
}

// One folder that cannot be listed does not end the scan: its error number is kept and the other
// folders are still read.
TEST(MediumScan, UnreadableFoldersAreNamed)
{
    PosixDirectoryLister disk;
    TempDir temp;
    const std::string root = Real(temp.Path());
    FixtureTree tree(root);
    tree.File("Daten/a.txt");
    tree.File("Daten/Geschlossen/geheim.txt");
    tree.File("Daten/Zu\xE4/b.txt");
    tree.File("Daten/Getauscht/c.txt");
    // The wrapper returns the chosen error for these paths, so the test needs no real permissions,
    // which would not stop a run as root.
    RefusingDirectoryLister lister(disk);
    lister.Refuse(root + "/Daten/Geschlossen", EACCES);
    lister.Refuse(root + "/Daten/Zu\xE4", EIO);
    lister.Refuse(root + "/Daten/Getauscht", ESTALE); // the walk's word for a folder swapped meanwhile

    FixedVolumeQuery volumes(VolumeAt(root, "L"));
    const MediumScanResult result = MediumScan(lister, volumes).Scan(root + "/Daten");
    EXPECT_EQ(RowPaths(result), (std::vector<std::string>{"/Daten/a.txt"}));
    ASSERT_EQ(result.unreadableFolders.size(), 3u);
    // The message shows each path as a row would, without the mount point and with code-page bytes
    // converted, followed by a German text for the error number.
    const std::string message = MediumScan::UnreadableFoldersMessage(result);
    EXPECT_NE(message.find("3 Ordner konnten nicht gelesen werden"), std::string::npos) << message;
    EXPECT_NE(message.find("/Daten/Getauscht (während des Lesens ersetzt)"), std::string::npos) << message;
    EXPECT_NE(message.find("/Daten/Geschlossen (Zugriff verweigert)"), std::string::npos) << message;
    EXPECT_NE(message.find("/Daten/Zuä (Ein-/Ausgabefehler des Datenträgers)"), std::string::npos) << message;

    // Five folders are named and the rest are counted: of /f0 to /f6, /f4 is the last one named
    // and 7 - 5 = 2 remain.
    MediumScanResult many;
    for (int i = 0; i < 7; ++i)
        many.unreadableFolders.push_back({"/f" + std::to_string(i), EACCES});
    const std::string manyMessage = MediumScan::UnreadableFoldersMessage(many);
    EXPECT_NE(manyMessage.find("/f4"), std::string::npos);
    EXPECT_EQ(manyMessage.find("/f5"), std::string::npos);
    EXPECT_NE(manyMessage.find("… und 2 weitere"), std::string::npos) << manyMessage;
    EXPECT_EQ(MediumScan::UnreadableFoldersMessage(MediumScanResult{}), "");
}

// An empty, remote or relative choice is turned down before the volume is asked for, while an
// absolute path counts as opened even if the folder does not exist.
TEST(MediumScan, ChoicesThatAreNoFolder)
{
    PosixDirectoryLister disk;
    FixedVolumeQuery volumes(VolumeAt("/", "L"));
    const MediumScan scan(disk, volumes);
    for (const char* choice : {"", "smb://server/share", "relativ/ordner"}) {
        const MediumScanResult result = scan.Scan(choice);
        EXPECT_FALSE(result.opened) << choice;
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(result.volumeName, "") << choice;
    }
    EXPECT_TRUE(volumes.asked.empty());

    TempDir temp;
    const std::string root = Real(temp.Path());
    // A missing folder is reported like an unreadable one, with ENOENT. That keeps it apart from
    // the empty folder below, which has no rows and no error either.
    const MediumScanResult missing = scan.Scan(root + "/fehlt");
    EXPECT_TRUE(missing.opened);
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_EQ(missing.unreadableFolders, (std::vector<UnreadableFolder>{{root + "/fehlt", ENOENT}}));

    const MediumScanResult empty = scan.Scan(root);
    EXPECT_TRUE(empty.opened);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(empty.unreadableFolders.empty());
    EXPECT_EQ(empty.volumeName, "L");
}

TEST(MediumScan, CreationDateInLocalTime)
{
    // Declared first, so it is destroyed last and the zone holds for the entire test.
    CentralEuropeanTime zone;
    TempDir temp;
    MemoryDirectoryLister lister;
    const std::string root = Real(temp.Path());
    lister.AddFile(root + "/a", 0, 1173052800);  // 2007-03-05 00:00 UTC
    // 23:30 UTC is 00:30 on the next day at UTC+1, so a date taken from the UTC day would read
    // 04.03.2007.
    lister.AddFile(root + "/b", 0, 1173051000);  // 2007-03-04 23:30 UTC, already the 5th in Berlin
    // -2208988800 is 1900-01-01 00:00 UTC, so this is one second earlier. The time value 0 used in
    // its place is 01:00 on 01.01.1970 in local time.
    lister.AddFile(root + "/c", 0, -2208988801); // before 1900: time value 0
    lister.AddFile(root + "/d", 0, 1183248000);  // 2007-07-01 00:00 UTC, summer time
    FixedVolumeQuery volumes(VolumeAt(root, "L"));
    const MediumScanResult result = MediumScan(lister, volumes).Scan(root);
    ASSERT_EQ(result.rows.size(), 4u);
    EXPECT_EQ(result.rows[0].dateText, "05.03.2007");
    EXPECT_EQ(result.rows[1].dateText, "05.03.2007");
    EXPECT_EQ(result.rows[2].dateText, "01.01.1970");
    EXPECT_EQ(result.rows[3].dateText, "01.07.2007");
}

// The unit changes exactly at the powers of 1024; one byte less stays in the smaller unit even
// where it rounds to 1024.00. GB is the largest unit, so 2^50 bytes read as 1048576.00 GB.
TEST(InventoryFormat, SizeTexts)
{
    struct Case {
        std::uint64_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 Byte"},
        {1023, "1023 Byte"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {5000000, "4.77 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {1ull << 32, "4.00 GB"},
        {1ull << 50, "1048576.00 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSizeText(c.size), c.text) << c.size;
}

// A text turns back into bytes by its number and its unit; without a number, or with an unknown
// unit, it counts as 0.
TEST(InventoryFormat, SizeTextsReadBackInBytesForTheSizeOrder)
{
    struct Case {
        const char* text;
        double bytes;
    };
    const Case cases[] = {
        {"7 Byte", 7},          {"1023 Byte", 1023}, {"1.50 KB", 1536},     {"30.95 KB", 30.95 * 1024},
        {"2.00 MB", 2 << 20},   {"1.00 GB", 1 << 30}, {"", 0},              {"12 Stück", 0},
        {"KB", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SizeTextBytes(c.text), c.bytes) << c.text;

    // The exact size wins; a row read back from a material export orders by
    // its text, so "7 Byte" comes before "1.08 KB" and that before "1.96 KB".
    InventoryRow exact;
    // 1109 / 1024 is 1.083 and reads "1.08 KB", which turns back into 1105.92. The two numbers
    // differ, so the checks below can tell which source was used.
    exact.sizeBytes = 1109;
    exact.sizeText = "1.08 KB";
    EXPECT_EQ(SizeOrderValue(exact), 1109);
    InventoryRow textOnly = exact;
    // The copy still holds 1109 in sizeBytes, so this shows that the flag decides.
    textOnly.sizeBytesKnown = false;
    EXPECT_DOUBLE_EQ(SizeOrderValue(textOnly), 1.08 * 1024);
}

// The split is at the last dot behind the last slash, and the dot goes with the extension. Joined,
// the two parts give the file name back, also for ".profile" with its empty name.
TEST(InventoryFormat, SplitFileName)
{
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/Daten/Bericht.doc", "Bericht", ".doc"},
        {"/a/archiv.tar.gz", "archiv.tar", ".gz"},
        {"/a/.profile", "", ".profile"},
        {"/a/LIESMICH", "LIESMICH", ""},
        {"/a/ende.", "ende", "."},
        {"/ordner.alt/datei", "datei", ""}, // a dot in a folder is no extension
        {"ohne", "ohne", ""},
    };
    for (const Case& c : cases) {
        const FileNameParts parts = SplitFileName(c.path);
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(MediumScan, CancelKeepsWhatWasFound)
{
    // The flag is raised while the second folder is listed, as a progress
    // dialog's cancel button would do from the interface thread.
    class CancellingLister : public DirectoryLister {
    public:
        // Refers to the inner lister and the flag without owning them, so both must outlive this
        // object.
        CancellingLister(DirectoryLister& inner, std::string at, std::atomic<int>& flag)
            : inner_(inner), at_(std::move(at)), flag_(flag) {}
        // The flag goes up before the inner call and the listing itself still succeeds, so the
        // scan has to notice the flag on its own.
        int List(const std::string& folder, std::vector<DirectoryItem>& items) override
        {
            if (folder == at_)
                flag_ = 1;
            return inner_.List(folder, items);
        }

    private:
        DirectoryLister& inner_;
        std::string at_;
        std::atomic<int>& flag_;
    };
    TempDir temp;
    const std::string root = Real(temp.Path());
    MemoryDirectoryLister memory;
    memory.AddFolder(root + "/A");
    memory.AddFolder(root + "/B");
    memory.AddFile(root + "/A/a1");
    memory.AddFile(root + "/B/b1");
    memory.AddFile(root + "/B/b2");
    memory.AddFile(root + "/top");
    std::atomic<int> flag = 0;
    // List compares the folder exactly, so the trailing slash is needed: that is how the walk
    // names this subfolder.
    CancellingLister lister(memory, root + "/B/", flag);
    FixedVolumeQuery volumes(VolumeAt(root, "L"));
    const MediumScanResult result = MediumScan(lister, volumes).Scan(root, &flag);
    // /top is missing as well, because the cancel comes before the files directly in root are
    // taken.
    EXPECT_TRUE(result.cancelled);
    // B stops after its first listed item, before its own files.
    EXPECT_EQ(RowPaths(result), (std::vector<std::string>{"/A/a1"}));
}
