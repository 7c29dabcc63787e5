/*
 * Compares two lists of inventory rows and checks the German text that results, the report built
 * around it and the saving of that text. One helper builds the rows with fixed defaults, so a test
 * spells out only the values that should differ. The tests go from Compare to Text or Report, and
 * the last one goes on to SaveText with write faults. Texts are compared as whole strings, so any
 * change of wording, order or count shows up here.
 */
#include "inventory/InventoryComparison.h"

#include "support/WriteFaultLoop.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

// Two rows made from the same path alone are equal, so a test gets a difference only where it
// overrides size or date.
InventoryRow Row(std::string path, std::string size = "1 Byte", std::string date = "01.02.2003")
{
    InventoryRow row;
    row.path = std::move(path);
    row.sizeText = std::move(size);
    row.dateText = std::move(date);
    return row;
}

TEST(InventoryComparison, DifferencesComeInThePathOrderOfTheInventoryWithASummary)
{
    // A record saved in another order (edited elsewhere) and a medium read
    // now: the lines follow the paths' bytes ("B" before "a"), whatever the
    // order of either side.
    const std::vector<InventoryRow> recorded = {Row("/z"), Row("/a", "2 Byte"), Row("/B"), Row("/m")};
    // Against the record, /a differs in size, /m in date, /c is new and /z is missing. /B is equal
    // and gets no line, which makes 1 added, 1 removed and 2 changed with 4 files on either side.
    const std::vector<InventoryRow> current = {Row("/m", "1 Byte", "02.02.2003"), Row("/a", "3 Byte"), Row("/c"),
                                               Row("/B")};
    const InventoryComparison comparison = InventoryComparison::Compare("M", recorded, "M", current);
    EXPECT_FALSE(comparison.Same());
    EXPECT_EQ(comparison.Text(), "Geändert: /a – Größe 2 Byte → 3 Byte\n"
                                 "Hinzugekommen: /c (1 Byte, 01.02.2003)\n"
                                 "Geändert: /m – Datum 01.02.2003 → 02.02.2003\n"
                                 "Entfernt: /z (1 Byte, 01.02.2003)\n"
                                 "Unterschiede: 1 hinzugekommen, 1 entfernt, 2 geändert (Größe 1, Datum 1); "
                                 "4 Dateien im Inventar, 4 auf dem Datenträger.\n");

    const InventoryComparison same = InventoryComparison::Compare("M", recorded, "M", recorded);
    EXPECT_TRUE(same.Same());
    EXPECT_EQ(same.Text(), "Keine Unterschiede: 4 Dateien im Inventar, 4 auf dem Datenträger.\n");
}

TEST(InventoryComparison, ContentChecksCountAndEveryLineStaysOneLine)
{
    const std::vector<InventoryRow> rows = {Row("/a"), Row("/b\nEntfernt: /gefälscht"), Row("/c")};
    // Keyed by the same path text as the rows, line break included; /c is left out on purpose.
    const std::map<std::string, ContentCheck> content = {
        {"/a", {ContentCheck::State::Same, ""}},
        {"/b\nEntfernt: /gefälscht", {ContentCheck::State::Changed, ""}},
    };
    // Both sides get the same rows, so each reported difference must come from the volume name or
    // the content checks.
    const InventoryComparison comparison = InventoryComparison::Compare("M", rows, "N", rows, &content);
    // A name cannot forge a line; a file without a check is not vouched for.
    EXPECT_EQ(comparison.Text(), "Anderer Datenträgername: im Inventar „M“, jetzt „N“\n"
                                 "Geändert: /b\\nEntfernt: /gefälscht – Inhalt\n"
                                 "Geändert: /c – Inhalt nicht vergleichbar (nicht geprüft)\n"
                                 "Unterschiede: anderer Datenträgername, 0 hinzugekommen, 0 entfernt, 2 geändert "
                                 "(Inhalt 1, Inhalt nicht vergleichbar 1); 3 Dateien im Inventar, 3 auf dem "
                                 "Datenträger, Inhalt von 1 mit Prüfsummen als gleich bestätigt.\n");
}

TEST(InventoryComparison, TheReportIsSavedWithCrLfAndAFailedSaveKeepsTheOldFile)
{
    const InventoryComparison comparison = InventoryComparison::Compare("M", {Row("/a")}, "M", {});
    // The empty third field, the checksum file, selects the line saying that content was not
    // compared.
    const std::string report = comparison.Report({"/media/stick", "/x/archiv.ome", "", "19.12.2026 10:00"});
    EXPECT_EQ(report, "Vergleich eines Datenträgers mit seinem Inventar\n"
                      "Datenträger: M, Ordner /media/stick\n"
                      "Inventar: /x/archiv.ome\n"
                      "Prüfsummen: keine, der Inhalt wurde nicht verglichen\n"
                      "Verglichen am: 19.12.2026 10:00\n"
                      "\n"
                      "Entfernt: /a (1 Byte, 01.02.2003)\n"
                      "Unterschiede: 0 hinzugekommen, 1 entfernt, 0 geändert; 1 Datei im Inventar, 0 auf dem "
                      "Datenträger.\n");
    test::TempDir dir;
    const std::string file = dir.Write("vergleich.txt", "vorher");
    // An empty optional means success, here while replacing an existing file.
    EXPECT_EQ(InventoryComparison::SaveText(file, "a\nb\n"), std::nullopt);
    EXPECT_EQ(test::ReadFile(file), "a\r\nb\r\n");
    // Each run hands its result back to the helper; a failed one must also tell the user that the
    // old file is intact.
    test::FailEveryWrite(file, [&](WriteFaults& faults) {
        SaveResult failed = InventoryComparison::SaveText(file, "neu\n", &faults);
        if (failed) {
            EXPECT_TRUE(failed->message.ends_with("Eine vorhandene Datei dieses Namens ist unverändert."))
                << failed->message;
        }
        return failed;
    });
    EXPECT_EQ(test::ReadFile(file), "neu\r\n");
}

} // namespace
} // namespace orvex
