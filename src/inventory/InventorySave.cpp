#include "InventorySave.h"

#include "MaterialExport.h"
#include "PaperListReader.h"

namespace orvex {

int InventorySave::Save(const std::string& fileName, const std::string& volumeName,
                        const std::vector<InventoryRow>& rows, const ScriptList& layout)
{
    if (IsWorkbookName(fileName))
        return ExportExcel(layout, fileName, kTableName);
    return MaterialExport::ExportMaterial(fileName, volumeName, rows);
}

} // namespace orvex
