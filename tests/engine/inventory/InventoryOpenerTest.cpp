/*
 * Plays the two open flows of InventoryOpener, a drive and a saved record, against a scripted
 * desktop instead of real dialogs. A case fills in the host's answers, makes one call and then
 * compares the returned bool with the logs of questions, waits and windows the host kept. A fresh
 * host per case keeps these logs apart. The volume query supplies the drive kind, so one temporary
 * folder can pass for a stick, a disc or a fixed disk.
 */
#include "inventory/InventoryOpener.h"

#include "inventory/MaterialExport.h"
#include "support/FixtureTree.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

/// The desktop of the open flows from a script: the choices, the answer to
/// the drive question, and a log of the windows it was asked to open.
class ScriptedHost : public InventoryOpener::Host {
public:
    // Drops the texts and gives the same answer at every beat, so no result in these tests can
    // hinge on the wait.
    class NoWait : public WorkWait {
    public:
        bool Beat() override { return true; }
        void SetText(const std::string&) override {}
        void GoOn(const std::string&, bool) override {}
    };

    FolderChoice ChooseFolder() override { return folder; }
    std::string ChooseRecord() override { return record; }
    bool Ask(const std::string& question) override
    {
        questions.push_back(question);
        return answer;
    }
    // Logs the title alone; the second text and the flag are left out, so a change to either goes
    // unnoticed here.
    std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string&, bool) override
    {
        waits.push_back(title);
        return std::make_unique<NoWait>();
    }
    // The log entry is made before the answer, so a window that reports failure is still counted
    // as asked for.
    bool ShowMedium(const std::string& shown, bool checksums) override
    {
        media.push_back(shown + (checksums ? " +Prüfsummen" : ""));
        return windowShows;
    }
    bool ShowRecord(const std::string& file, SavedInventory saved) override
    {
        records.push_back(file + ": " + saved.volumeName + ", " + std::to_string(saved.rows.size()) + " Dateien");
        return windowShows;
    }

    // Left as constructed, this is what the cancelled case hands over.
    FolderChoice folder;
    std::string record;
    bool answer = false;
    // Result of both Show methods; false plays a window that opened but read nothing.
    bool windowShows = true;
    std::vector<std::string> questions;
    std::vector<std::string> waits;
    std::vector<std::string> media;
    std::vector<std::string> records;
};

TEST(InventoryOpenerTest, OpenDriveReadsOnlyLocalFoldersAndAsksForMediaThatAreNotRemovable)
{
    test::TempDir dir;
    // The scripted answer works against the expected result where no question is due: the first
    // four cases would say yes and must still open nothing, while stick and disc would say no and
    // must still open. Only the two fixed disk cases let the answer decide.
    const struct {
        const char* what;
        FolderChoice choice;
        DriveKind kind;
        bool answer;
        bool asked;
        std::vector<std::string> shown;
    } cases[] = {
        {"cancelled", FolderChoice(), DriveKind::Other, true, false, {}},
        {"a network place", FolderChoice("smb://server/freigabe"), DriveKind::Other, true, false, {}},
        {"a relative path", FolderChoice("daten"), DriveKind::Other, true, false, {}},
        {"a folder that is not there", FolderChoice(dir.File("fehlt")), DriveKind::Other, true, false, {}},
        {"a stick", FolderChoice(dir.Path(), true), DriveKind::Removable, false, false, {dir.Path() + " +Prüfsummen"}},
        {"a disc", FolderChoice(dir.Path()), DriveKind::Optical, false, false, {dir.Path()}},
        {"a fixed disk, Nein", FolderChoice(dir.Path()), DriveKind::Other, false, true, {}},
        {"a fixed disk, Ja", FolderChoice(dir.Path()), DriveKind::Other, true, true, {dir.Path()}},
    };
    for (const auto& c : cases) {
        ScriptedHost host;
        host.folder = c.choice;
        host.answer = c.answer;
        test::FixedVolumeQuery volumes(c.kind, "/");
        InventoryOpener opener(host, volumes, test::Quiet());
        // True is expected exactly when a window is, so the return value and the log cannot drift
        // apart unnoticed.
        EXPECT_EQ(opener.OpenDrive(), !c.shown.empty()) << c.what;
        EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ(host.media, c.shown) << c.what;
    }

    // A window that read nothing (the user stopped the scan) is no success.
    ScriptedHost host;
    host.folder = FolderChoice(dir.Path());
    host.windowShows = false;
    test::FixedVolumeQuery volumes(DriveKind::Removable, "/");
    EXPECT_FALSE(InventoryOpener(host, volumes, test::Quiet()).OpenDrive());
    // The window was asked for once, so the false above came from its answer and not from an
    // earlier refusal.
    EXPECT_EQ(host.media.size(), 1u);
}

TEST(InventoryOpenerTest, ARecordIsReadBeforeAWindowOpensAndOnlyAWholeExportOpensOne)
{
    test::RecordingNotifier notifier;
    test::TempDir dir;
    InventoryRow row;
    row.name = "brief";
    row.path = "/brief.txt";
    const std::string record = dir.File("archiv.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(record, "ARCHIV_7", {row, row}, notifier), std::nullopt);
    // Sixty bytes reach past the root keyword and its version (19 characters) but not to the
    // closing brace, so the file is recognised as an export and found incomplete.
    const std::string cut = dir.Write("kurz.ome", test::ReadFile(record).substr(0, 60));
    const std::string layout = dir.Write("liste.scl", "kein Export");

    test::FixedVolumeQuery volumes(DriveKind::Removable, "/");
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> shown;
        bool told;
    } cases[] = {
        {"cancelled", "", {}, false},
        {"a whole export", record, {record + ": ARCHIV_7, 2 Dateien"}, false},
        {"an export cut short", cut, {}, true},
        {"no export at all", layout, {}, true},
    };
    for (const auto& c : cases) {
        // The notifier also served the export above and serves all cases, so old messages would
        // spoil the count below.
        notifier.messages.clear();
        ScriptedHost host;
        // An empty path stands for a cancelled dialog.
        host.record = c.file;
        EXPECT_EQ(InventoryOpener(host, volumes, notifier).OpenRecord(), !c.shown.empty()) << c.what;
        EXPECT_EQ(host.records, c.shown) << c.what;
        EXPECT_EQ(notifier.messages.size(), c.told ? 1u : 0u) << c.what;
        // A cancelled choice must not start a wait. The two refused files do get one, since their
        // fault shows only while reading.
        EXPECT_EQ(host.waits, c.file.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{InventoryOpener::kRecordTitle})
            << c.what;
    }
}

} // namespace
} // namespace orvex
