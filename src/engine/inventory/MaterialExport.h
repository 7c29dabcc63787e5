#pragma once

#include "inventory/InventoryRow.h"
#include "platform/WriteLimit.h"

#include <memory>
#include <string>
#include <vector>

namespace orvex {

class ScriptSaveObject;

/// The material export file (.ome): a script object file that carries the
/// volume label and every inventory row with its classification level and
/// remark, for further processing by other programs.
///
/// Its tree: root "ExportDVInhalt" 1.0 with one attribute "FILE" per row
/// (values: fileType, classification, path, sizeText, dateText, name,
/// remark) and the child "HEADER" 1.0 with "VOLUMENAME" (the label),
/// "CREATOR", "BOOKNO", "COPYNO" and "REMARKS" (each one empty value).
class MaterialExport {
public:
    /// The tree for `volumeName` and `rows`, rows in the given order.
    static std::unique_ptr<ScriptSaveObject> Build(const std::string& volumeName,
                                                   const std::vector<InventoryRow>& rows);

    /// Builds the tree and saves it to `fileName` in the script text form.
    /// Returns the save's result (0 written). A failed save is reported to
    /// the user through the notifier and leaves an existing file as it was.
    /// `limit` stands for the room on the disk.
    static int ExportMaterial(const std::string& fileName, const std::string& volumeName,
                              const std::vector<InventoryRow>& rows, WriteLimit limit = {});
};

} // namespace orvex
