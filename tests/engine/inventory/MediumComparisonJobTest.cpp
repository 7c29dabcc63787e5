/*
 * Runs MediumComparisonJob on a small real folder tree and checks which differences it reports
 * between a recorded scan and the folder as it is now. The Medium fixture writes four files, then
 * scans and digests them in its constructor, so whatever a test alters afterwards counts as a
 * difference. Tests change the disk, the record, the digests or the volume label, refuse a folder
 * or cancel, and run the job with a fresh MediumScan.
 */
#include "inventory/MediumComparisonJob.h"

#include "inventory/FileChecksums.h"
#include "inventory/InventoryFormat.h"
#include "platform/PosixDirectoryLister.h"
#include "support/FixtureTree.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex {
namespace {

using Lines = std::vector<std::string>;

/// A medium on disk, its record (the rows of a scan, as a material export
/// keeps them) and the digests of its checksum file, made before a change.
struct Medium {
    // Declared first because tree and volumes are built from its path, and members are initialised
    // in the order of their declaration.
    test::TempDir dir;
    test::FixtureTree tree{dir.Path()};
    // The medium is its own volume, so the inventory's paths begin below it.
    test::FixedVolumeQuery volumes{DriveKind::Removable, dir.Path()};
    PosixDirectoryLister disk;
    SavedInventory record;
    std::map<std::string, std::string> digests;

    Medium()
    {
        // In UTF-8 the ö takes two bytes, so these 11 characters make the 12 bytes that the size
        // lines below expect; the 9 bytes of " und mehr" bring them to 21.
        tree.Text("Daten/a.txt", "zwölf Bytes");
        tree.Text("Daten/b.txt", "alt");
        tree.Text("c.bin", std::string(2000, 'c'));
        tree.File("LIESMICH", 1 << 20);
        MediumScan scan(disk, volumes);
        scan.KeepFilePaths(true);
        MediumScanResult result = scan.Scan(dir.Path());
        // The keys have no leading slash ("Daten/b.txt"), while the paths of the rows start with
        // one ("/Daten/b.txt"). A case that erases a digest has to use the first form.
        for (const FileChecksum& sum : ComputeChecksums(result.folder, result.filePaths))
            digests[sum.path] = sum.digest;
        record.volumeName = result.volumeName;
        record.rows = std::move(result.rows);
    }

    // Gives a reference into the record, so a case can rewrite a row in place. A path without a
    // row throws, so a mistyped one cannot pass unnoticed.
    InventoryRow& Recorded(const std::string& path)
    {
        for (InventoryRow& row : record.rows)
            if (row.path == path)
                return row;
        throw std::out_of_range(path);
    }

    /// The difference lines of a comparison now, with or without the
    /// content.
    Lines Compare(bool content, const std::string& expectedSummaryStart = {})
    {
        MediumScan scan(disk, volumes);
        // A null digest map leaves the content out; with the map, files whose size text and date
        // agree can still differ by their digests.
        const MediumComparisonJob::Result result =
            MediumComparisonJob(scan).Run(dir.Path(), record, content ? &digests : nullptr);
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(result.unreadableFolders.empty());
        Lines lines;
        for (const InventoryDifference& difference : result.comparison.differences)
            lines.push_back(InventoryComparison::Line(difference));
        // Holds here because no case of the table changes the volume label; with another label
        // Same() is false although there are no lines.
        EXPECT_EQ(result.comparison.Same(), lines.empty());
        return lines;
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Medium&)> change;
    Lines withoutContent;
    Lines withContent;
};

TEST(MediumComparisonJob, EveryKindOfChangeIsFoundAndTheContentOnlyWithTheChecksums)
{
    const std::string today = FormatDateText(static_cast<std::int64_t>(std::time(nullptr)));
    const auto touch = [](Medium& m, const char* file) {
        m.tree.SetTime(file, static_cast<std::int64_t>(std::time(nullptr)));
    };
    const ChangeCase cases[] = {
        {"nothing changed", [](Medium&) {}, {}, {}},
        {"a file added", [](Medium& m) { m.tree.Text("Daten/neu.txt", "neu"); },
         {"Hinzugekommen: /Daten/neu.txt (3 Byte, " + today + ")"},
         {"Hinzugekommen: /Daten/neu.txt (3 Byte, " + today + ")"}},
        {"a file removed", [](Medium& m) { std::filesystem::remove(m.tree.Path("LIESMICH")); },
         {"Entfernt: /LIESMICH (1.00 MB, " + today + ")"},
         {"Entfernt: /LIESMICH (1.00 MB, " + today + ")"}},
        {"a file grown", [](Medium& m) { m.tree.Text("Daten/a.txt", "zwölf Bytes und mehr"); },
         {"Geändert: /Daten/a.txt – Größe 12 Byte → 21 Byte"},
         {"Geändert: /Daten/a.txt – Größe 12 Byte → 21 Byte, Inhalt"}},
        // The date is the creation date (the birth time where the file
        // system keeps one): touching a file made today changes no date
        // text, so the date of the record is the one that differs, as in an
        // inventory made on another day.
        {"a file touched, recorded on another day",
         [&](Medium& m) {
             touch(m, "Daten/b.txt");
             m.Recorded("/Daten/b.txt").dateText = "01.02.2003";
         },
         {"Geändert: /Daten/b.txt – Datum 01.02.2003 → " + today},
         {"Geändert: /Daten/b.txt – Datum 01.02.2003 → " + today}},
        {"a file touched only", [&](Medium& m) { touch(m, "Daten/b.txt"); }, {}, {}},
        {"the same size, other content", [](Medium& m) { m.tree.Text("Daten/a.txt", "zwölf Bytez"); },
         {},
         {"Geändert: /Daten/a.txt – Inhalt"}},
        // 2000 and 2001 bytes are both "1.95 KB".
        {"grown below the rounding of the size text", [](Medium& m) { m.tree.Text("c.bin", std::string(2001, 'c')); },
         {},
         {"Geändert: /c.bin – Inhalt"}},
        {"a file the checksum file does not name", [](Medium& m) { m.digests.erase("Daten/b.txt"); },
         {},
         {"Geändert: /Daten/b.txt – Inhalt nicht vergleichbar (keine Prüfsumme in der Prüfsummendatei)"}},
        {"several at once, in the inventory's order",
         [](Medium& m) {
             // c.bin keeps its 2000 bytes, so only the run with the digests reports it. The lines
             // follow the paths and are not grouped by kind: added, removed, changed.
             m.tree.Text("A.txt", "");
             std::filesystem::remove(m.tree.Path("Daten/b.txt"));
             m.tree.Text("c.bin", std::string(2000, 'd'));
         },
         {"Hinzugekommen: /A.txt (0 Byte, " + today + ")", "Entfernt: /Daten/b.txt (3 Byte, " + today + ")"},
         {"Hinzugekommen: /A.txt (0 Byte, " + today + ")", "Entfernt: /Daten/b.txt (3 Byte, " + today + ")",
          "Geändert: /c.bin – Inhalt"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new medium for each case, since changes stay on disk and in the record. Both
        // comparisons below read the same changed state.
        Medium medium;
        c.change(medium);
        EXPECT_EQ(medium.Compare(false), c.withoutContent);
        EXPECT_EQ(medium.Compare(true), c.withContent);
    }
}

TEST(MediumComparisonJob, AnUnreadableFolderIsToldAndItsFilesShowAsRemoved)
{
    Medium medium;
    test::RefusingDirectoryLister refusing(medium.disk);
    refusing.Refuse(medium.tree.Path("Daten"), EACCES);
    MediumScan scan(refusing, medium.volumes);
    const MediumComparisonJob::Result result = MediumComparisonJob(scan).Run(medium.dir.Path(), medium.record);
    EXPECT_NE(result.unreadableFolders.find("Ein Ordner konnte nicht gelesen werden"), std::string::npos);
    // Daten holds a.txt and b.txt, the two recorded files that the scan can no longer reach; c.bin
    // and LIESMICH are read and match.
    ASSERT_EQ(result.comparison.differences.size(), 2u);
    EXPECT_EQ(result.comparison.differences[0].kind, InventoryDifference::Kind::Removed);
    // The report says that they need not be gone.
    const std::string report = result.comparison.Report({}, result.unreadableFolders);
    EXPECT_NE(report.find(InventoryComparison::kIncomplete), std::string::npos);
}

TEST(MediumComparisonJob, AnotherVolumeLabelIsADifference)
{
    Medium medium;
    // Changed after the constructor's scan, so the record keeps the earlier name, and the name is
    // the only difference.
    medium.volumes.info.label = "ANDERER";
    MediumScan scan(medium.disk, medium.volumes);
    const InventoryComparison comparison = MediumComparisonJob(scan).Run(medium.dir.Path(), medium.record).comparison;
    EXPECT_TRUE(comparison.differences.empty());
    EXPECT_FALSE(comparison.Same());
    EXPECT_EQ(comparison.VolumeLine(), "Anderer Datenträgername: im Inventar „<unbekannt>“, jetzt „ANDERER“");
}

TEST(MediumComparisonJob, ACancelShowsNothing)
{
    Medium medium;
    MediumComparisonJob::Progress progress;
    // Set before the run starts, so the result does not depend on timing and no second thread is
    // needed.
    progress.cancel.store(1);
    MediumScan scan(medium.disk, medium.volumes);
    const MediumComparisonJob::Result result =
        MediumComparisonJob(scan).Run(medium.dir.Path(), medium.record, &medium.digests, &progress);
    EXPECT_TRUE(result.cancelled);
    // Comparing a partly read medium would report files not yet reached as removed, so a cancelled
    // run has to come back without differences.
    EXPECT_TRUE(result.comparison.differences.empty());
}

} // namespace
} // namespace orvex
