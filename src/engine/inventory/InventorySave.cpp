#include "inventory/InventorySave.h"

#include "inventory/MaterialExport.h"
#include "list/export/PaperListReader.h"
#include "list/export/XlsxExport.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "platform/Notifier.h"

#include <algorithm>
#include <cctype>

namespace orvex {

namespace {

// The list as the page view shows it, in display order, typed: the running
// number a number, the creation date a date, and the exact size in bytes of
// every file as a column of its own at the end.
SaveResult SaveXlsx(const std::string& fileName, const std::vector<InventoryRow>& rows, const ScriptList& layout,
                    const std::string& tempFolder, Notifier& notifier)
{
    const PaperList& list = layout.GetList();
    const PaperListReader reader(list);
    const int dateColumn = list.ColumnOfField("ErstellDatum_IDV");
    std::vector<int> shown;
    XlsxTable table;
    table.sheetName = InventorySave::kTableName;
    for (int p = 0; p < reader.GetColumnCount(); ++p) {
        const int column = reader.GetColumnAtPosition(p);
        std::string caption = reader.GetCellText(column, -1);
        // A caption broken over lines in the page header is one line in a
        // spreadsheet's header cell.
        std::replace(caption.begin(), caption.end(), '\n', ' ');
        caption.erase(std::remove(caption.begin(), caption.end(), '\r'), caption.end());
        const XlsxCellKind kind = column == 0            ? XlsxCellKind::Number
                                  : column == dateColumn ? XlsxCellKind::Date
                                                         : XlsxCellKind::Text;
        table.columns.push_back({caption, kind});
        shown.push_back(column);
    }
    table.columns.push_back({InventorySave::kSizeInBytesCaption, XlsxCellKind::Number});
    table.rowCount = static_cast<std::size_t>(reader.GetRowCount());
    table.cell = [&](std::size_t row, std::size_t column) -> std::string {
        const int r = static_cast<int>(row);
        if (column < shown.size())
            return reader.GetCellText(shown[column], r);
        const std::uint32_t index = list.GetItemData(r);
        // A size known only as "1.50 KB" gets no number: the column holds
        // exact sizes or nothing.
        if (index >= rows.size() || !rows[index].sizeBytesKnown)
            return std::string();
        return std::to_string(rows[index].sizeBytes);
    };
    return ExportXlsx(table, fileName, tempFolder, notifier);
}

} // namespace

bool InventorySave::IsXlsxName(std::string_view fileName)
{
    if (fileName.size() < 5)
        return false;
    std::string end(fileName.substr(fileName.size() - 5));
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".xlsx";
}

int InventorySave::Save(const std::string& fileName, const std::string& volumeName,
                        const std::vector<InventoryRow>& rows, const ScriptList& layout, const std::string& tempFolder,
                        Notifier& notifier)
{
    if (IsWorkbookName(fileName))
        return ExportExcel(layout, fileName, kTableName, notifier);
    const SaveResult failed = IsXlsxName(fileName) ? SaveXlsx(fileName, rows, layout, tempFolder, notifier)
                                                   : MaterialExport::ExportMaterial(fileName, volumeName, rows, notifier);
    if (failed) {
        notifier.Inform(failed->message);
        return -1;
    }
    return 0;
}

} // namespace orvex
