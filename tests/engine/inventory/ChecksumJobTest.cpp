/*
 * Tests the checksum run over a scanned medium, from the scan that keeps the file paths to the
 * texts shown to the user. A ChecksumJob is built from the result of a scan made with
 * KeepFilePaths(true); Run then gives one checksum per row, in row order, and can call a beat
 * whose answer decides whether the reading goes on. The fixture has awkward names and a link, so
 * that shown names and names on disk can be told apart.
 */
#include "inventory/ChecksumJob.h"

#include "platform/PosixDirectoryLister.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace orvex;
using orvex::test::FixedVolumeQuery;
using orvex::test::FixtureTree;
using orvex::test::TempDir;

namespace {

// The members are initialised in the order of their declaration before the constructor body runs:
// temp makes the folder, root resolves it, and disk is ready when the scan uses it.
struct ScannedMedium {
    ScannedMedium()
    {
        FixtureTree tree(root);
        tree.Text("Daten/alt\xE4.txt", "Windows"); // a name written with the Windows code page
        tree.Text("Daten/Größe.txt", "UTF-8");
        tree.Text("b\\c", "Rückstrich");
        tree.Link("verweis", "b\\c");
        VolumeInfo volume;
        volume.mountPoint = root;
        FixedVolumeQuery volumes(volume);
        MediumScan scan(disk, volumes);
        scan.KeepFilePaths(true);
        result = scan.Scan(root);
    }
    TempDir temp;
    std::string root = std::filesystem::canonical(temp.Path()).string();
    PosixDirectoryLister disk;
    MediumScanResult result;
};

TEST(ChecksumJob, TheScanKeepsTheNamesOnDiskBesideTheRowsThatShowThem)
{
    const ScannedMedium medium;
    const MediumScanResult& result = medium.result;
    ASSERT_EQ(result.rows.size(), 4u);
    // The order is that of the bytes: 'G' (0x47) comes before 'a' (0x61). The literal is split
    // after \x9F because the 'e' behind it would be read as one more hex digit.
    EXPECT_EQ(result.filePaths,
              (std::vector<std::string>{"Daten/Gr\xC3\xB6\xC3\x9F" "e.txt", "Daten/alt\xE4.txt", "b\\c", "verweis"}));
    // The row shows the Windows name decoded; the path on disk keeps the byte.
    EXPECT_EQ(result.rows[1].path, "/Daten/altä.txt");

    // Without the request the scan keeps no paths.
    VolumeInfo volume;
    volume.mountPoint = medium.root;
    FixedVolumeQuery volumes(volume);
    PosixDirectoryLister disk;
    EXPECT_TRUE(MediumScan(disk, volumes).Scan(medium.root).filePaths.empty());
    // A result without kept paths is refused at construction, since its rows show decoded names
    // that may not open the file.
    EXPECT_THROW(ChecksumJob{MediumScan(disk, volumes).Scan(medium.root)}, std::invalid_argument);
}

TEST(ChecksumJob, ReadsEveryRowWithOrWithoutABeat)
{
    const ScannedMedium medium;
    // The last entry belongs to the link, which is not read and so has no digest.
    const std::vector<std::string> expected = {Sha256Hex("UTF-8"), Sha256Hex("Windows"), Sha256Hex("Rückstrich"), ""};
    std::vector<ChecksumJob::Progress> seen;
    const std::vector<FileChecksum> beside = ChecksumJob(medium.result).Run([&](const ChecksumJob::Progress& now) {
        seen.push_back(now);
        return true;
    });
    const std::vector<FileChecksum> here = ChecksumJob(medium.result).Run();
    for (const std::vector<FileChecksum>* checksums : {&beside, &here}) {
        ASSERT_EQ(checksums->size(), 4u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ((*checksums)[i].path, medium.result.filePaths[i]);
            EXPECT_EQ((*checksums)[i].digest, expected[i]);
        }
    }
    ASSERT_FALSE(seen.empty());
    // The first beat already knows the totals. The link counts as a file, and "Rückstrich" as 11
    // bytes because ü takes two in UTF-8: 5 + 7 + 11 + 3 = 26.
    EXPECT_EQ(seen.front().totalFiles, 4u);
    // The link's size is the length of its target text, which the scan counts.
    EXPECT_EQ(seen.front().totalBytes, 5u + 7u + 11u + 3u);
}

TEST(ChecksumJob, ABeatThatSaysStopEndsTheReading)
{
    TempDir temp;
    const std::string root = std::filesystem::canonical(temp.Path()).string();
    // A hole of 64 GiB: reading it would take many seconds, so the first
    // beat comes long before its end.
    FixtureTree(root).File("riesig", 64ull << 30);
    VolumeInfo volume;
    volume.mountPoint = root;
    FixedVolumeQuery volumes(volume);
    PosixDirectoryLister disk;
    MediumScan scan(disk, volumes);
    scan.KeepFilePaths(true);
    const MediumScanResult result = scan.Scan(root);
    int beats = 0;
    const std::vector<FileChecksum> checksums = ChecksumJob(result).Run([&](const ChecksumJob::Progress&) {
        ++beats;
        return false;
    });
    // The stopped file still has its entry, so the results go on matching the rows.
    ASSERT_EQ(checksums.size(), 1u);
    EXPECT_EQ(checksums[0].error, ECANCELED);
    EXPECT_EQ(checksums[0].reason, "nicht gelesen (abgebrochen)");
    // Once stopped, the beat is not asked again.
    EXPECT_EQ(beats, 1);
}

TEST(ChecksumJob, TextsForTheUser)
{
    ChecksumJob::Progress progress;
    progress.files = 1;
    progress.totalFiles = 1;
    // 1536 is 1.5 times 1024, hence "1.50 KB".
    progress.bytes = 1536;
    progress.totalBytes = 1536;
    EXPECT_EQ(ChecksumJob::ProgressText(progress), "Die Prüfsummen werden berechnet ...\n1 von 1 Datei, 1.50 KB von 1.50 KB");
    progress.totalFiles = 3;
    // Without a byte total the text drops the byte part. The noun follows the total, not the files
    // done: "1 von 3 Dateien".
    progress.totalBytes = 0;
    EXPECT_EQ(ChecksumJob::ProgressText(progress), "Die Prüfsummen werden berechnet ...\n1 von 3 Dateien");

    EXPECT_EQ(ChecksumJob::FailuresMessage({{"a", std::string(64, '0'), 0, {}}}), "");
    // The line feed in the name is shown as \n, which keeps each failure on one line, and the byte
    // E4 is decoded to ä.
    EXPECT_EQ(ChecksumJob::FailuresMessage({{"a", std::string(64, '0'), 0, {}}, {"x\ny\xE4", "", EIO, "Lesefehler"}}),
              "Eine Datei konnte nicht gelesen werden; die Prüfsummendatei enthält für sie keine Prüfsumme:\n"
              "x\\nyä (Lesefehler)");
    std::vector<FileChecksum> many;
    // Two more than the list shows by name: f0 to f4 appear, and the remaining 7 - 5 = 2 are only
    // counted.
    for (int i = 0; i < 7; ++i)
        many.push_back({"f" + std::to_string(i), "", ENOENT, "nicht vorhanden"});
    const std::string message = ChecksumJob::FailuresMessage(many);
    EXPECT_TRUE(message.starts_with("7 Dateien konnten nicht gelesen werden;")) << message;
    EXPECT_NE(message.find("\nf4 (nicht vorhanden)\n… und 2 weitere"), std::string::npos) << message;
    EXPECT_EQ(message.find("f5"), std::string::npos) << message;
}

} // namespace
