// The export through the .xls database, read back by an independent reader.
#include "list/export/ExcelExport.h"

#include "list/export/XlsDatabase.h"
#include "FakeList.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/XlrdReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::FakeList;
using Texts = std::vector<std::string>;

// Builds a table whose remainders run on the zero-based i while the numbers shown run on i + 1.
// For i = 7 that gives "8.", "Bericht 8" and "/Daten/Unterordner 0/Bericht 8.doc". Every fifth row
// from the first carries a remark with an umlaut and an apostrophe, the others an empty one, so
// quoting and empty cells are covered in bulk. With rowCount 0 the captions remain.
FakeList InventoryLikeList(int rowCount)
{
    FakeList list;
    list.captions = {"Nr.", "Bezeichnung", "Dateiname", "Größe (KB)", "Typ", "Erstellt am", "GGrad", "Bemerkung"};
    for (int i = 0; i < rowCount; ++i) {
        const std::string n = std::to_string(i + 1);
        list.rows.push_back({n + ".", "Bericht " + n, "/Daten/Unterordner " + std::to_string(i % 7) + "/Bericht " + n +
                             ".doc", std::to_string(i % 1000) + ".50 KB", ".doc", "05.03.2007",
                             i % 3 == 0 ? "VS-NfD" : "Geheim", i % 5 == 0 ? "Prüfung durch O'Neil" : ""});
    }
    return list;
}

// Gives the expected cells of one data row, resolving each position to its column first, so a list
// with a changed order is compared in the order it is shown. The names row needs its own
// expectation, because the export alters the captions.
Texts DisplayedRow(const FakeList& list, int row)
{
    Texts texts;
    for (int p = 0; p < list.GetColumnCount(); ++p)
        texts.push_back(list.GetCellText(list.GetColumnAtPosition(p), row));
    return texts;
}

TEST(ExcelExportWorkbook, EveryCellReadsBackAsTheListShowsIt)
{
    FakeList list = InventoryLikeList(200);
    // Position 1 now shows column 2 and position 2 shows column 1. The rows are still addressed by
    // column index, so index 7 below remains the remark.
    list.order = {0, 2, 1, 3, 4, 5, 6, 7}; // the user moved a column
    // The four changed cells hold quotes, brackets, parentheses, commas, a line break and
    // characters beyond Latin-1. The values travel through the database as statement text, where
    // some of these characters have a meaning, and must arrive as plain data.
    list.rows[1][7] = "24\" Monitor, \"geprüft\"";
    list.rows[2][2] = "/Daten/[Klammern] (rund) {geschweift}, Komma.txt";
    list.rows[3][7] = "erste Zeile\nzweite Zeile";
    list.rows[4][1] = "日本語 und €";
    test::TempDir dir;
    test::RecordingNotifier notifier;
    const std::string path = dir.File("inventar.xls");
    ASSERT_EQ(ExcelExport::Export(list, path, "OrvexTallimar", notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());

    const auto read = test::ReadWithXlrd(path);
    // The streamed part is evaluated only when the assertion fails, so the "error" key is looked
    // up only where it exists. Stopping here also keeps the lines below from reading sheets out of
    // a failed result.
    ASSERT_FALSE(read.contains("error")) << read["error"];
    ASSERT_EQ(read["sheets"].size(), 1u);
    EXPECT_EQ(read["sheets"][0]["name"], "OrvexTallimar");
    EXPECT_TRUE(read["sheets"][0]["allText"]);
    const auto texts = test::SheetTexts(read["sheets"][0]);
    // One names row and 200 data rows; no cell here is long enough to need a continuation row.
    ASSERT_EQ(texts.size(), 201u);
    // The names follow the display order and lose dots, blanks and parentheses: "Größe (KB)"
    // becomes "GrößeKB" and "Erstellt am" becomes "Erstelltam".
    EXPECT_EQ(texts[0], (Texts{"Nr", "Dateiname", "Bezeichnung", "GrößeKB", "Typ", "Erstelltam", "GGrad", "Bemerkung"}));
    for (int r = 0; r < 200; ++r)
        ASSERT_EQ(texts[r + 1], DisplayedRow(list, r)) << "row " << r;
}

// A text too long for one cell goes on in the rows below it, where the other columns stay empty.
// The 600 characters arrive as 250 + 250 + 100, and a CR LF pair arrives as a single line feed.
TEST(ExcelExportWorkbook, LongCellsAndLineBreaksArrive)
{
    FakeList list;
    list.captions = {"A", "B", "C"};
    // The alphabet repeats every 26 characters, so the pieces begin with different letters: 'a' at
    // 0, 'q' at 250 and 'g' at 500. A swapped or shifted piece would therefore show.
    std::string long600;
    for (int i = 0; i < 600; ++i)
        long600 += static_cast<char>('a' + i % 26);
    // 249 characters, then an apostrophe: quoted, its doubled form sits at
    // the cut, so the first piece takes 251 characters and one apostrophe
    // arrives in the first row.
    const std::string atCut = std::string(249, 'x') + "'" + std::string(20, 'y');
    // The last row shows that a list row starts below all the continuation rows of the one before
    // it. Three list rows become 3 + 2 + 1 sheet rows.
    list.rows = {{"O'Neil", long600, "zwei\r\nZeilen"}, {atCut, "", ""}, {"Ende", "", ""}};
    test::TempDir dir;
    test::RecordingNotifier notifier;
    ASSERT_EQ(ExcelExport::Export(list, dir.File("l.xls"), "T", notifier), 0);
    const auto read = test::ReadWithXlrd(dir.File("l.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), (std::vector<Texts>{
                                                       {"A", "B", "C"},
                                                       {"O'Neil", long600.substr(0, 250), "zwei\nZeilen"},
                                                       {"", long600.substr(250, 250), ""},
                                                       {"", long600.substr(500), ""},
                                                       {std::string(249, 'x') + "'", "", ""},
                                                       {std::string(20, 'y'), "", ""},
                                                       {"Ende", "", ""},
                                                   }));
}

// An empty list is no error: the table is still created, and the workbook holds the eight names
// and nothing else.
TEST(ExcelExportWorkbook, AListWithoutRowsGivesTheNamesRowOnly)
{
    const FakeList list = InventoryLikeList(0);
    test::TempDir dir;
    test::RecordingNotifier notifier;
    ASSERT_EQ(ExcelExport::Export(list, dir.File("leer.xls"), "OrvexTallimar", notifier), 0);
    const auto read = test::ReadWithXlrd(dir.File("leer.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    const auto texts = test::SheetTexts(read["sheets"][0]);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), 8u);
}

// Each refused export returns -1 and reports exactly one message. The first two blocks aim at the
// existing file, whose content is compared once at the end, after all the attempts.
TEST(ExcelExportWorkbook, RefusedTablesReportAndKeepTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.Write("inventar.xls", "alte Mappe");
    {
        SCOPED_TRACE("no columns");
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(FakeList(), path, "OrvexTallimar", notifier), -1);
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_NE(notifier.messages[0].find("keine Felder"), std::string::npos) << notifier.messages[0];
    }
    {
        SCOPED_TRACE("two captions with the same name");
        FakeList list;
        // Both captions come down to "GrößeKB" once blanks and parentheses are gone, so they clash
        // although they differ in the list. The message is searched for the reduced name, not for
        // a caption.
        list.captions = {"Größe (KB)", "Größe KB"};
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, path, "OrvexTallimar", notifier), -1);
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_NE(notifier.messages[0].find("GrößeKB"), std::string::npos) << notifier.messages[0];
    }
    {
        SCOPED_TRACE("a folder that does not exist");
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(InventoryLikeList(1), dir.File("fehlt/x.xls"), "OrvexTallimar", notifier), -1);
        EXPECT_EQ(notifier.messages.size(), 1u);
    }
    EXPECT_EQ(test::ReadFile(path), "alte Mappe");
}

TEST(ExcelExportWorkbook, ARowAndItsContinuationRowsStayOnOneSheet)
{
    // Sheets of five rows: the names row and four more. A path of 600
    // characters takes its row and two continuation rows.
    std::string path;
    for (int i = 0; i < 600; ++i)
        path += static_cast<char>('a' + i % 26);
    FakeList list;
    list.captions = {"Nr", "Pfad"};
    // Rows "2" and "5" take three sheet rows each, the others one.
    list.rows = {{"1", "kurz"}, {"2", path}, {"3", "kurz"}, {"4", "kurz"}, {"5", path}, {"6", "kurz"}};
    const Texts names = {"Nr", "Pfad"};
    const Texts first = {"2", path.substr(0, 250)};
    const Texts second = {"", path.substr(250, 250)};
    const Texts third = {"", path.substr(500)};
    // With five rows to a sheet, the first takes 1 + 1 + 3. On the second, 1 + 2 rows are used and
    // two are free, too few for the three rows of "5". The third takes 1 + 3 + 1, so a short row
    // may follow a group on its sheet.
    const std::vector<std::vector<Texts>> sheets = {
        {names, {"1", "kurz"}, first, second, third}, // the group fills the sheet exactly
        {names, {"3", "kurz"}, {"4", "kurz"}},        // three more rows would not fit: a new sheet
        {names, {"5", path.substr(0, 250)}, second, third, {"6", "kurz"}},
    };
    test::TempDir dir;
    test::RecordingNotifier notifier;
    // The overload that takes a database from the caller lets the test set a small sheet size; no
    // write faults are passed.
    XlsDatabase database(nullptr, 5);
    ASSERT_EQ(ExcelExport::Export(list, dir.File("gruppen.xls"), "T", database, notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());
    const auto read = test::ReadWithXlrd(dir.File("gruppen.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    ASSERT_EQ(read["sheets"].size(), sheets.size());
    for (std::size_t s = 0; s < sheets.size(); ++s)
        EXPECT_EQ(test::SheetTexts(read["sheets"][s]), sheets[s]) << "sheet " << s;
}

// A sheet has 65536 rows, one of them for the names, which leaves 65535 for data. Of the 70000
// rows, 4465 go to the second sheet, which has 4466 rows with its own names row.
TEST(ExcelExportWorkbook, MoreRowsThanASheetHoldsGoOnTheNextSheet)
{
    const FakeList list = InventoryLikeList(70000);
    test::TempDir dir;
    test::RecordingNotifier notifier;
    ASSERT_EQ(ExcelExport::Export(list, dir.File("gross.xls"), "OrvexTallimar", notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());
    const auto read = test::ReadWithXlrd(dir.File("gross.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    ASSERT_EQ(read["sheets"].size(), 2u);
    EXPECT_EQ(read["sheets"][1]["name"], "OrvexTallimar_2");
    const auto first = test::SheetTexts(read["sheets"][0]);
    const auto second = test::SheetTexts(read["sheets"][1]);
    ASSERT_EQ(first.size(), 65536u);
    ASSERT_EQ(second.size(), 70000u - 65535u + 1u);
    EXPECT_EQ(second[0], first[0]);
    for (int r = 0; r < 70000; ++r) {
        // Row 65534 is the last on the first sheet, at index 65535; row 65535 is at index 1 of the
        // second. The plain arithmetic holds because no cell here is long enough to add
        // continuation rows.
        const Texts& got = r < 65535 ? first[r + 1] : second[r - 65535 + 1];
        ASSERT_EQ(got, DisplayedRow(list, r)) << "row " << r;
    }
}

} // namespace
} // namespace orvex
