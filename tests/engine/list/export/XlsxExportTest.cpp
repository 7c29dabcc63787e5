/*
 * Exports a three-row table over an existing file while a test helper injects write faults, and
 * checks the message that comes with a failed save. When the helper is done, the same path must
 * hold a real workbook. A last export into a folder that does not exist checks the path and reason
 * in the returned error.
 */
#include "list/export/XlsxExport.h"

#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/WriteFaultLoop.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

XlsxTable SmallTable()
{
    XlsxTable table;
    table.sheetName = "Liste";
    table.columns = {{"Nr.", XlsxCellKind::Number}, {"Name", XlsxCellKind::Text}, {"Datum", XlsxCellKind::Date}};
    table.rowCount = 3;
    table.cell = [](std::size_t row, std::size_t column) -> std::string {
        if (column == 0)
            return std::to_string(row + 1);
        return column == 1 ? "Datei " + std::to_string(row) : "01.02.2003";
    };
    return table;
}

TEST(XlsxExport, AFullDiskAtAnyWriteKeepsTheOldWorkbook)
{
    test::TempDir dir;
    const std::string path = dir.Write("liste.xlsx", "alte Mappe");
    const XlsxTable table = SmallTable();
    test::FailEveryWrite(path, [&](WriteFaults& faults) {
        SaveResult failed = ExportXlsx(table, path, test::TempFolder(), test::Quiet(), &faults);
        if (failed) {
            EXPECT_EQ(failed->message, "Die Datei " + path + " konnte nicht gespeichert werden: "
                                           + FileErrorReason(ENOSPC) + ". Eine vorhandene Datei bleibt unverändert.");
        }
        return failed;
    });
    // The old text began with "al", so "PK" also proves that an export finally replaced it.
    EXPECT_EQ(test::ReadFile(path).substr(0, 2), "PK") << "a zip archive";

    // A SaveResult that tests true carries an error, so the assertion below demands a failure.
    const SaveResult noFolder = ExportXlsx(table, dir.File("fehlt/liste.xlsx"), test::TempFolder(), test::Quiet());
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->path, dir.File("fehlt/liste.xlsx"));
    EXPECT_EQ(noFolder->reason, "nicht vorhanden");
}

} // namespace
} // namespace orvex
