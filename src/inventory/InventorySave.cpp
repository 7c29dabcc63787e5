/*
 * Routes a save by file name alone: "a.xls" exports just the layout's list, while "a.XLS" exports
 * the volume name and rows.
 */
#include "inventory/InventorySave.h"

#include "inventory/MaterialExport.h"
#include "list/export/PaperListReader.h"

namespace orvex {

int InventorySave::Save(const std::string& fileName, const std::string& volumeName,
                        const std::vector<InventoryRow>& rows, const ScriptList& layout)
{
    if (IsWorkbookName(fileName))
        return ExportExcel(layout, fileName, kTableName);
    return MaterialExport::ExportMaterial(fileName, volumeName, rows);
}

} // namespace orvex
