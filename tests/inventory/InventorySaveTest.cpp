/*
 * Saves one small inventory under seven file names and checks that the name alone picks the
 * format. Where a workbook is expected, the file must start with the OLE2 signature; otherwise it
 * must load back as a ScriptSaveObject holding the keyword ExportDVInhalt. Rows and list stay the
 * same throughout, so a difference in the result can only come from the name.
 */
#include "InventorySave.h"

#include "PaperList.h"
#include "Papersettings.h"
#include "RecordingNotifier.h"
#include "ScriptSaveObject.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

TEST(InventorySave, OnlyANameEndingExactlyInXlsGivesAWorkbook)
{
    Papersettings settings;
    PaperList list(settings);
    list.InsertColumn(0);
    list.SetCell(-1, 0, "Bezeichnung");
    list.SetCell(list.AddRow("Bericht", 0, 0, 0, 0), 0, "Bericht");
    InventoryRow row;
    row.name = "Bericht";
    const std::vector<InventoryRow> rows{row};

    const struct {
        const char* name;
        bool workbook;
    } cases[] = {
        {"inventar.xls", true},
        {"inventar.ome", false},
        {"inventar.XLS", false},
        {"inventar.xlsx", false},
        {"inventar", false},
        {"inventar.xls.ome", false},
        {".xls", true},
    };
    test::TempDir dir;
    test::RecordingNotifier notifier;
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        // The whole path is passed, so for ".xls" the text before the ending is the folder and its
        // slash.
        EXPECT_EQ(InventorySave::IsWorkbookName(path), c.workbook) << c.name;
        ASSERT_EQ(InventorySave::Save(path, "M", rows, list), 0) << c.name;
        const std::string content = test::ReadFile(path);
        if (c.workbook) {
            // The signature of an OLE2 compound document.
            EXPECT_EQ(content.substr(0, 4), "\xD0\xCF\x11\xE0") << c.name;
        } else {
            ScriptSaveObject read;
            ASSERT_EQ(read.Load(path), 0) << c.name;
            EXPECT_TRUE(read.IsKeyword("ExportDVInhalt")) << c.name;
        }
    }
    EXPECT_TRUE(notifier.messages.empty());
}

} // namespace
} // namespace orvex
