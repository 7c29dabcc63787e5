/*
 * Reads material exports back into a SavedInventory and checks that a file is either taken whole
 * or refused with one message. Good files come from MaterialExport itself, so the first tests are
 * round trips down to identical bytes. The refusals cover a file cut at successive positions,
 * hand-written scripts with one fault each, and paths that are no readable file. The return code
 * tells these groups apart, and the message has to name the cause.
 */
#include "inventory/MaterialImport.h"

#include "inventory/MaterialExport.h"
#include "support/InventoryRows.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::RecordingNotifier;

using test::Row;

// Rows not in path order (the saved order must hold), with every character
// the writer escapes, text that is no ASCII, and remarks over several lines.
const std::vector<InventoryRow> kRows = {
    Row("/B/z (1), [a] {b}.txt", "z (1), [a] {b}", ".txt", "0 Byte", "01.02.2003", "Geheim",
        "erste Zeile\r\nzweite Zeile\r\ndritte; mit \"Zitat\" und \\n und \\\\"),
    Row("/A/Übersicht  März.ods", "Übersicht  März", ".ods", "1.50 KB", "29.02.2024", "VS-NfD", " eingerückt "),
    Row("/A/.profile", "", ".profile", "1023 Byte", "31.12.1999"),
    Row("/LIESMICH", "LIESMICH", "", "4.77 MB", "", "", "Ende mit \\"),
};

TEST(MaterialImport, ReadsBackWhatTheExportWroteAndSavesTheSameBytes)
{
    RecordingNotifier notifier;
    test::TempDir dir;
    const std::string first = dir.File("erst.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(first, "Stick (Akte 7), \"rot\"", kRows, notifier), std::nullopt);

    SavedInventory read;
    ASSERT_EQ(MaterialImport::ImportMaterial(first, read, notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(read.volumeName, "Stick (Akte 7), \"rot\"");
    ASSERT_EQ(read.rows.size(), kRows.size());
    // Compares whole rows in saved order, so a lost field, a wrongly undone escape or a re-sorted
    // list shows up with the path of its row.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        SCOPED_TRACE(kRows[i].path);
        InventoryRow expected = kRows[i];
        // Only a size below 1 KB is exact in its text.
        expected.sizeBytes = i == 2 ? 1023 : 0;
        // Rows 0 and 2 have sizes in bytes ("0 Byte", "1023 Byte") and count as known. The others,
        // "1.50 KB" and "4.77 MB", also carry 0 in sizeBytes, so this flag alone separates an
        // empty file from an unknown size.
        expected.sizeBytesKnown = i == 0 || i == 2;
        EXPECT_EQ(read.rows[i], expected);
    }

    const std::string second = dir.File("zweit.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(second, read.volumeName, read.rows, notifier), std::nullopt);
    // Exporting what was read must give the same bytes, which also covers anything the field
    // comparison might miss, such as the label or the order.
    EXPECT_EQ(test::ReadFile(second), test::ReadFile(first));
}

TEST(MaterialImport, AnEmptyInventoryReadsBackEmpty)
{
    RecordingNotifier notifier;
    test::TempDir dir;
    const std::string path = dir.File("leer.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(path, "<unbekannt>", {}, notifier), std::nullopt);
    SavedInventory read;
    // Filled beforehand, so that an import which merely adds nothing would fail; the old rows have
    // to go.
    read.rows = kRows;
    ASSERT_EQ(MaterialImport::ImportMaterial(path, read, notifier), 0);
    EXPECT_EQ(read.volumeName, "<unbekannt>");
    EXPECT_TRUE(read.rows.empty());
}

TEST(MaterialImport, AFileCutAnywhereIsRefusedAsIncomplete)
{
    test::TempDir dir;
    const std::string whole = dir.File("ganz.ome");
    {
        RecordingNotifier quiet;
        ASSERT_EQ(MaterialExport::ExportMaterial(whole, "MEDIUM", kRows, quiet), std::nullopt);
    }
    const std::string bytes = test::ReadFile(whole);
    // Offset of the root's closing brace, the last one in the file. Two bytes follow it, CR and
    // LF.
    const std::size_t end = bytes.rfind('}');
    // Behind the root's keyword and its bracket every cut is told as a
    // damaged material export; only the line end after the last brace may
    // go.
    const std::size_t firstCut = std::string("ExportDVInhalt[").size();
    // The root keyword has 14 characters, so the cuts start at 15, just behind the bracket. For a
    // file of 100 bytes the brace would sit at offset 97: cuts 15 to 97 lose it and must be
    // refused, 98 and 99 keep it and must load.
    for (std::size_t cut = firstCut; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        const std::string path = dir.Write("cut.ome", bytes.substr(0, cut));
        // A new notifier and a new result for each cut, so that the single message and the empty
        // rows belong to this cut.
        RecordingNotifier notifier;
        SavedInventory read;
        const int result = MaterialImport::ImportMaterial(path, read, notifier);
        if (cut > end) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, MaterialImport::kDamaged);
        // Holds even for cuts behind complete FILE entries: rows already readable must not be
        // handed out from a damaged file.
        EXPECT_TRUE(read.rows.empty());
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_NE(notifier.messages[0].find(path + " kann nicht als Inventar geöffnet werden"), std::string::npos);
        EXPECT_NE(notifier.messages[0].find("unvollständig, ihr Ende fehlt"), std::string::npos)
            << notifier.messages[0];
    }
}

// One file content with the code and the words its refusal must give. A plain 1 is expected where
// the content is no script at all; the named codes separate a script of another kind or version
// from a damaged export.
struct RefusedCase {
    const char* why;
    // A std::string and not a char pointer, because the workbook case contains zero bytes and has
    // to be built with its length of 12.
    std::string content;
    int result;
    const char* told; ///< part of the message
};

TEST(MaterialImport, FilesThatAreNoWholeMaterialExportAreRefused)
{
    // A complete, valid header, put into several cases so that they fail for their own fault and
    // not for a missing label.
    const std::string header = "  HEADER[1.0]\r\n  {\r\n    VOLUMENAME(M);\r\n    CREATOR();\r\n    BOOKNO();\r\n"
                               "    COPYNO();\r\n    REMARKS();\r\n  }\r\n";
    const RefusedCase cases[] = {
        {"an empty file", "", MaterialImport::kNoMaterialExport, "sie ist leer"},
        {"plain text", "Dies ist ein Brief.\r\n", 1, "überhaupt keine Skriptdatei"},
        {"a workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), 1, "überhaupt keine Skriptdatei"},
        {"a layout script", "ScriptList[1.0]\r\n{\r\n  Papersettings[1.0]\r\n  {\r\n  }\r\n}\r\n",
         MaterialImport::kNoMaterialExport, "Skriptdatei der Art „ScriptList“"},
        {"another version", "ExportDVInhalt[2.0]\r\n{\r\n" + header + "}\r\n", MaterialImport::kNoMaterialExport,
         "Version 2.0"},
        {"no header", "ExportDVInhalt[1.0]\r\n{\r\n  FILE(,,/a,1\\_Byte,01.01.2000,a,);\r\n}\r\n",
         MaterialImport::kDamaged, "Kopfteil HEADER"},
        {"a header without the label", "ExportDVInhalt[1.0]\r\n{\r\n  HEADER[1.0]\r\n  {\r\n  }\r\n}\r\n",
         MaterialImport::kDamaged, "VOLUMENAME"},
        {"a file entry short of a value",
         "ExportDVInhalt[1.0]\r\n{\r\n  FILE(,,/a,1\\_Byte,01.01.2000,a);\r\n" + header + "}\r\n",
         MaterialImport::kDamaged, "Zeile 3 hat 6 statt 7 Werte"},
        {"an entry of another kind",
         "ExportDVInhalt[1.0]\r\n{\r\n  FILE(,,/a,1\\_Byte,01.01.2000,a,);\r\n  DIR(/b);\r\n" + header + "}\r\n",
         MaterialImport::kDamaged, "Zeile 4 enthält den unbekannten Eintrag „DIR“"},
        {"a second child", "ExportDVInhalt[1.0]\r\n{\r\n" + header + "  EXTRA[1.0]\r\n  {\r\n  }\r\n}\r\n",
         MaterialImport::kDamaged, "unbekannten Teil „EXTRA“"},
    };
    test::TempDir dir;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = dir.Write("datei.ome", c.content);
        RecordingNotifier notifier;
        SavedInventory read;
        // Set beforehand to show that a refused import also clears what the caller had in the
        // result.
        read.volumeName = "vorher";
        EXPECT_EQ(MaterialImport::ImportMaterial(path, read, notifier), c.result);
        EXPECT_TRUE(read.volumeName.empty());
        EXPECT_TRUE(read.rows.empty());
        ASSERT_EQ(notifier.messages.size(), 1u);
        // Only a part of the message is compared, which leaves the rest of the wording free.
        EXPECT_NE(notifier.messages[0].find(c.told), std::string::npos) << notifier.messages[0];
    }
}

TEST(MaterialImport, FilesThatCannotBeReadAreToldAsSuch)
{
    test::TempDir dir;
    const std::string fifo = dir.File("pipe.ome");
    // Readable and writable for its owner, so the refusal has to come from the kind of file and
    // not from its permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* told;
    } cases[] = {
        {dir.File("fehlt.ome"), "geöffnet werden: nicht vorhanden."},
        {dir.Path(), "geöffnet werden: ein Ordner, keine Datei."},
        // A pipe in the file's place is not opened: that would wait for a
        // writer.
        {fifo, "geöffnet werden: eine benannte Pipe, keine gewöhnliche Datei."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RecordingNotifier notifier;
        SavedInventory read;
        // All three paths give -1, apart from the codes for contents that were read and refused.
        EXPECT_EQ(MaterialImport::ImportMaterial(c.path, read, notifier), -1);
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_NE(notifier.messages[0].find(c.told), std::string::npos) << notifier.messages[0];
    }
}

TEST(MaterialImport, OnlyASizeInBytesIsExact)
{
    // Zero is a real result here and differs from the empty one below, which means that the text
    // does not give the exact size.
    EXPECT_EQ(MaterialImport::ExactSize("0 Byte"), 0u);
    EXPECT_EQ(MaterialImport::ExactSize("1023 Byte"), 1023u);
    // Besides the rounded units, these fail for a missing number, a lower-case unit, a sign, a
    // blank between digits and no text at all.
    for (const char* text : {"1.00 KB", "4.77 MB", " Byte", "12 byte", "-1 Byte", "1 2 Byte", ""})
        EXPECT_EQ(MaterialImport::ExactSize(text), std::nullopt) << text;
}

} // namespace
} // namespace orvex
