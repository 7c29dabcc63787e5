#pragma once

#include "inventory/InventoryRow.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Notifier;
class ScriptList;

/// The "Speichern..." command of the inventory: the chosen file name
/// decides the form. A name ending exactly in ".xls" (case-sensitive) gives
/// an Excel workbook of the list as the page view shows it; a name ending in
/// ".xlsx" (any case) the same list as a typed Office Open XML workbook
/// (running number and exact size in bytes as numbers, the creation date as
/// a date); every other name, whatever its extension, the material export of
/// the rows.
class InventorySave {
public:
    /// The table (and worksheet) name of the workbook.
    static constexpr const char* kTableName = "OrvexTallimar";
    /// The filter list of the save dialog: description and pattern pairs.
    static constexpr const char* kDialogFilter =
        "Microsoft Excel (*.xls)|*.xls|Excel-Arbeitsmappe (*.xlsx)|*.xlsx|Orvex-Materialexport (*.ome)|*.ome||";
    /// The caption of the typed workbook's last column: the exact size,
    /// empty for a row whose exact size is not known (sizeBytesKnown).
    static constexpr const char* kSizeInBytesCaption = "Größe (Byte)";

    static bool IsWorkbookName(std::string_view fileName) { return fileName.ends_with(".xls"); }
    static bool IsXlsxName(std::string_view fileName);

    /// Saves under `fileName`: the workbook of the list of `layout` (the
    /// inventory view's layout document) or the material export of
    /// `volumeName` and `rows`; an .xlsx workbook is built in `tempFolder`
    /// first. Failures reach the user through `notifier`; the result
    /// (0 saved, -1 not) is for callers that want it.
    static int Save(const std::string& fileName, const std::string& volumeName, const std::vector<InventoryRow>& rows,
                    const ScriptList& layout, const std::string& tempFolder, Notifier& notifier);
};

} // namespace orvex
