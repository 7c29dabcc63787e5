#pragma once

#include "inventory/InventoryRow.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <memory>
#include <string>
#include <vector>

namespace orvex {

class Notifier;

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
    /// Empty when written; otherwise the file, why not, and the message for
    /// the user. A failed save leaves an existing file as it was; the notice
    /// of a name ending in ".xml" goes to `notifier`. `faults` is a test's
    /// full disk (WriteFaults).
    static SaveResult ExportMaterial(const std::string& fileName, const std::string& volumeName,
                                     const std::vector<InventoryRow>& rows, Notifier& notifier,
                                     WriteFaults* faults = nullptr);
};

} // namespace orvex
