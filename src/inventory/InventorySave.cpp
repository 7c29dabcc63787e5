#include "InventorySave.h"

#include "MaterialExport.h"
#include "PaperListReader.h"

namespace orvex {

int InventorySave::Save(const std::string& fileName, const std::string& volumeName,
                        const std::vector<InventoryRow>& rows, const PaperList& list)
{
    if (IsWorkbookName(fileName))
        return ExportExcel(list, fileName, kTableName);
    return MaterialExport::Write(fileName, volumeName, rows);
}

} // namespace orvex
