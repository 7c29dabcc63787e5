#pragma once

#include "inventory/InventoryRow.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class ScriptList;

/// The "Speichern..." command of the inventory: the chosen file name
/// decides the form. A name ending exactly in ".xls" (case-sensitive) gives
/// an Excel workbook of the list as the page view shows it; every other
/// name, whatever its extension, the material export of the rows.
class InventorySave {
public:
    /// The table (and worksheet) name of the workbook.
    static constexpr const char* kTableName = "OrvexTallimar";
    /// The filter list of the save dialog: description and pattern pairs.
    static constexpr const char* kDialogFilter = "Microsoft Excel (*.xls)|*.xls|Orvex-Material Export (*.ome)|*.ome||";

    static bool IsWorkbookName(std::string_view fileName) { return fileName.ends_with(".xls"); }

    /// Saves under `fileName`: the workbook of the list of `layout` (the
    /// inventory view's layout document) or the material export of
    /// `volumeName` and `rows`. Failures reach the user through the notifier; the result
    /// (0 saved) is for callers that want it.
    static int Save(const std::string& fileName, const std::string& volumeName, const std::vector<InventoryRow>& rows,
                    const ScriptList& layout);
};

} // namespace orvex
