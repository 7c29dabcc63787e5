/*
 * Checks the material export from the tree in memory to the bytes on disk. ExportMaterial writes
 * one FILE entry per inventory row and then a HEADER block with the volume label, and returns an
 * empty result on success or a message on failure. The tests compare a small file literally, look
 * at the tree Build makes, load an export again with the script reader, and make writes fail to
 * see that the old file stays.
 */
#include "inventory/MaterialExport.h"

#include "script/ScriptSaveObject.h"
#include "support/InventoryRows.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/WriteFaultLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

using test::Row;

TEST(MaterialExport, WritesTheFileLinesBeforeTheHeader)
{
    // The second row leaves out type, classification and remark, to show that empty values keep
    // their commas.
    const std::vector<InventoryRow> rows = {
        Row("/Daten/Bericht.doc", "Bericht", ".doc", "1.50 KB", "05.03.2007", "VS-NfD", "geprüft"),
        Row("/LIESMICH", "LIESMICH", "", "12 Byte", "01.01.1970"),
    };
    test::TempDir dir;
    const std::string path = dir.File("inventar.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(path, "MEDIUM_01", rows, test::Quiet()), std::nullopt);
    // A FILE entry has seven values in fixed order: type, classification, path, size, date, name,
    // remark. Blanks inside a value are written as "\_", so "1.50 KB" becomes "1.50\_KB". Line
    // ends are CR LF, and in the header the label alone has a value.
    EXPECT_EQ(test::ReadFile(path), "ExportDVInhalt[1.0]\r\n"
                                    "{\r\n"
                                    "  FILE(.doc,VS-NfD,/Daten/Bericht.doc,1.50\\_KB,05.03.2007,Bericht,geprüft);\r\n"
                                    "  FILE(,,/LIESMICH,12\\_Byte,01.01.1970,LIESMICH,);\r\n"
                                    "  HEADER[1.0]\r\n"
                                    "  {\r\n"
                                    "    VOLUMENAME(MEDIUM_01);\r\n"
                                    "    CREATOR();\r\n"
                                    "    BOOKNO();\r\n"
                                    "    COPYNO();\r\n"
                                    "    REMARKS();\r\n"
                                    "  }\r\n"
                                    "}\r\n");
}

TEST(MaterialExport, AnEmptyInventoryGivesTheHeaderOnly)
{
    // Build returns the tree without touching a file, so the structure can be checked on its own.
    const auto root = MaterialExport::Build("<unbekannt>", {});
    EXPECT_EQ(root->GetAttributeCount(), 0);
    ASSERT_EQ(root->GetObjectCount(), 1);
    EXPECT_EQ(root->GetObject(0).GetKeyword(), "HEADER");
    // The label is the header's first attribute, with angle brackets unchanged.
    EXPECT_EQ(root->GetObject(0).GetAttribute(0).Values(), Texts{"<unbekannt>"});
}

TEST(MaterialExport, SpecialCharactersSurviveAWriteAndARead)
{
    // Rows in scan order, not in any order a dialog sorted them in.
    const std::vector<InventoryRow> rows = {
        Row("/B/z (1), [a] {b}.txt", "z (1), [a] {b}", ".txt", "0 Byte", "01.02.2003", "Geheim",
            "erste Zeile\r\nzweite Zeile\r\ndritte; mit \"Zitat\" und \\n"),
        Row("/A/a.txt", "a", ".txt", "1.00 MB", "01.02.2003", "NATO-Restricted", "O'Neil"),
    };
    test::TempDir dir;
    const std::string path = dir.File("x.ome");
    ASSERT_EQ(MaterialExport::ExportMaterial(path, "Label mit Blank", rows, test::Quiet()), std::nullopt);

    // Loaded with the general script reader and not with the material import, so a mistake shared
    // by export and import could not hide here.
    ScriptSaveObject read;
    ASSERT_EQ(read.Load(path, test::Quiet()), 0);
    EXPECT_TRUE(read.IsKeyword("ExportDVInhalt"));
    ASSERT_EQ(read.GetAttributeCount(), 2);
    // Entry i must match row i: "/B" stays ahead of "/A", as the export does not sort.
    for (int i = 0; i < 2; ++i) {
        const InventoryRow& row = rows[i];
        EXPECT_TRUE(read.GetAttribute(i).IsName("FILE"));
        // The values must return unescaped. The line breaks of the remark come back as CR LF,
        // while the backslash and "n" typed at its end stay two characters and must not turn into
        // a break.
        EXPECT_EQ(read.GetAttribute(i).Values(), (Texts{row.fileType, row.classification, row.path, row.sizeText,
                                                        row.dateText, row.name, row.remark}))
            << "row " << i;
    }
    ASSERT_EQ(read.GetObjectCount(), 1);
    EXPECT_EQ(read.GetObject(0).GetAttribute(0).Values(), Texts{"Label mit Blank"});
    // The remark of three lines is one value on one line of the file.
    EXPECT_NE(test::ReadFile(path).find("erste\\_Zeile\\nzweite\\_Zeile\\ndritte;"), std::string::npos);
}

TEST(MaterialExport, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.Write("inventar.ome", "alter Inhalt");
    // Enough rows that the script reaches the file in several blocks.
    const std::vector<InventoryRow> rows(3000, Row("/a.txt", "a", ".txt", "1 Byte", "01.01.2000"));
    // The lambda performs one export under the given faults and hands its result back. The text is
    // compared only when there is an error, as a run without one has no message. It has to name
    // the path and the reason for ENOSPC, and say that an existing file is unchanged.
    const std::size_t operations = test::FailEveryWrite(path, [&](WriteFaults& faults) {
        SaveResult failed = MaterialExport::ExportMaterial(path, "M", rows, test::Quiet(), &faults);
        if (failed) {
            EXPECT_EQ(failed->message, "Die Materialexport-Datei " + path + " konnte nicht geschrieben werden: "
                                           + FileErrorReason(ENOSPC)
                                           + ". Eine vorhandene Datei dieses Namens ist unverändert.");
        }
        return failed;
    });
    // Guards the test itself: with a handful of operations the 3000 rows would not have exercised
    // a write in several blocks.
    EXPECT_GT(operations, 6u);

    // The message says why: here the folder is missing.
    const SaveResult noFolder = MaterialExport::ExportMaterial(dir.File("fehlt/inventar.ome"), "M", rows, test::Quiet());
    // Must hold before the message is read, since an empty result has none.
    ASSERT_TRUE(noFolder);
    EXPECT_NE(noFolder->message.find("konnte nicht geschrieben werden: nicht vorhanden."), std::string::npos)
        << noFolder->message;
}

} // namespace
} // namespace orvex
