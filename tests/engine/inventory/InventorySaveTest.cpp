/*
 * Saves one generated inventory under different file names and checks what arrives in the file.
 * The fixture loads the shipped layout and adds the rows to its list; Save then receives both the
 * rows and the filled layout. One test settles which form a name selects, by the first bytes or by
 * loading the script again. The other reads the workbook back through xlrd and compares it cell by
 * cell with the rows.
 */
#include "inventory/InventoryDocument.h"
#include "inventory/InventorySave.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/XlrdReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Builds rows whose empty and awkward fields fall at different intervals, so they meet in many
// combinations. Row 0 has the name with quotes and comma, no type, size "0.00 KB", no
// classification and a remark of two lines; row 1 is "Datei_1" with ".pdf", "/Daten/Ordner
// 1/Datei_1.pdf", "7.00 KB", "VS-NfD" and no remark.
std::vector<InventoryRow> InventoryRows(int count)
{
    std::vector<InventoryRow> rows;
    for (int i = 0; i < count; ++i) {
        InventoryRow row;
        row.name = i % 9 == 0 ? "Bericht (Entwurf), \"neu\"" : "Datei_" + std::to_string(i);
        row.fileType = i % 4 == 0 ? "" : ".pdf";
        row.path = "/Daten/Ordner " + std::to_string(i % 5) + "/" + row.name + row.fileType;
        row.sizeText = std::to_string(i * 7 % 1024) + ".00 KB";
        row.dateText = "05.03.2007";
        row.classification = i % 2 ? "VS-NfD" : "";
        // Carries an umlaut, an apostrophe and a CR LF, which the workbook test expects back as a
        // bare LF.
        row.remark = i % 3 == 0 ? "Prüfung: O'Neil\r\nzweite Zeile" : "";
        rows.push_back(row);
    }
    return rows;
}

// The shipped inventory layout, filled by field name as the inventory view
// fills it: the running number in the first column, then the row's texts.
class InventorySaveTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body, so no test works on a
    // layout without columns. The rows can be added only after the layout has brought its columns.
    void SetUp() override
    {
        ASSERT_EQ(layout.LoadFile(ORVEX_SOURCE_DIR "/data/MAT_DVInhalt.scl", test::TempFolder(), test::Quiet()), 0);
        PaperList& list = layout.GetList();
        ASSERT_GT(list.GetColumnCount(), 0);
        InventoryDocument::AddRows(list, rows);
    }

    test::RecordingNotifier notifier;
    std::vector<InventoryRow> rows = InventoryRows(120);
    ScriptList layout{test::ShippedWords()};
    test::TempDir dir;
};

TEST_F(InventorySaveTest, TheNameDecidesTheForm)
{
    enum class Form { Xls, Xlsx, Material };
    // The last extension decides, and the two workbook forms differ in case: ".xls" counts only in
    // lower case, ".xlsx" in any. Thus "inventar.XLS" becomes a material export while
    // "inventar.XLSX" stays a workbook.
    const struct {
        const char* name;
        Form form;
    } cases[] = {
        {"inventar.xls", Form::Xls},
        {"inventar.ome", Form::Material},
        {"inventar.XLS", Form::Material},
        {"inventar.xlsx", Form::Xlsx},
        {"inventar.XLSX", Form::Xlsx},
        {"inventar.Xlsx", Form::Xlsx},
        {"inventar", Form::Material},
        {"inventar.xls.ome", Form::Material},
        {"inventar.xlsx.ome", Form::Material},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        // Both predicates are checked for each name; the material form is the one where both are
        // false.
        EXPECT_EQ(InventorySave::IsWorkbookName(path), c.form == Form::Xls) << c.name;
        EXPECT_EQ(InventorySave::IsXlsxName(path), c.form == Form::Xlsx) << c.name;
        ASSERT_EQ(InventorySave::Save(path, "MEDIUM", rows, layout, test::TempFolder(), notifier), 0) << c.name;
        const std::string content = test::ReadFile(path);
        if (c.form == Form::Xls) {
            // The signature of an OLE2 compound document.
            EXPECT_EQ(content.substr(0, 4), "\xD0\xCF\x11\xE0") << c.name;
        } else if (c.form == Form::Xlsx) {
            // Office Open XML is a zip archive.
            EXPECT_EQ(content.substr(0, 4), "PK\x03\x04") << c.name;
        } else {
            ScriptSaveObject read;
            ASSERT_EQ(read.Load(path, notifier), 0) << c.name;
            EXPECT_TRUE(read.IsKeyword("ExportDVInhalt")) << c.name;
            // One attribute per row, so 120 for this fixture.
            EXPECT_EQ(read.GetAttributeCount(), static_cast<int>(rows.size())) << c.name;
        }
    }
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(InventorySaveTest, TheWorkbookHoldsEveryCellAsTheListShowsIt)
{
    const std::string path = dir.File("inventar.xls");
    ASSERT_EQ(InventorySave::Save(path, "MEDIUM", rows, layout, test::TempFolder(), notifier), 0);
    EXPECT_TRUE(notifier.messages.empty());

    const auto read = test::ReadWithXlrd(path);
    // Stops with the reader's whole answer in the output, before the lookups below rely on its
    // sheets.
    ASSERT_FALSE(read.contains("error")) << read.dump();
    ASSERT_EQ(read["sheets"].size(), 1u);
    const auto& sheet = read["sheets"][0];
    EXPECT_EQ(sheet["name"], "OrvexTallimar");
    const std::vector<Texts> cells = test::SheetTexts(sheet);
    // One line more than the inventory has rows, for the captions. It must be an ASSERT, as the
    // loop below reads up to cells[rows.size()].
    ASSERT_EQ(cells.size(), rows.size() + 1);
    // The shipped layout's captions in its display order, as column names:
    // "Nr." loses its dot and "Erstellt am" its blank.
    EXPECT_EQ(cells[0], (Texts{"Nr", "Bezeichnung", "Typ", "Pfad", "Größe", "Erstelltam", "Geheimhaltungsgrad",
                               "Bemerkung"}));
    // Row i sits in line i + 1 and shows the number i + 1: row 0 follows the captions and starts
    // with "1.".
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InventoryRow& row = rows[i];
        // The running number with its dot; the remark's CR LF arrives as LF
        // alone.
        const std::string remark = row.remark.empty() ? "" : "Prüfung: O'Neil\nzweite Zeile";
        EXPECT_EQ(cells[i + 1], (Texts{std::to_string(i + 1) + ".", row.name, row.fileType, row.path, row.sizeText,
                                       row.dateText, row.classification, remark}))
            << "row " << i;
    }
}

} // namespace
} // namespace orvex
