#pragma once

#include "inventory/InventoryRow.h"
#include "platform/Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Notifier;

class ScriptSaveObject;

/// What a material export holds: the volume label and the rows in the
/// order in which they were saved.
struct SavedInventory {
    std::string volumeName;
    std::vector<InventoryRow> rows;
};

/// Reads a material export file (.ome, see MaterialExport) back into an
/// inventory. Saving what it read with MaterialExport gives the same bytes.
///
/// Only a whole material export of version 1.0 is taken: the root
/// "ExportDVInhalt" with nothing but FILE attributes of seven values each
/// and the child "HEADER" with its VOLUMENAME. A file cut short, another
/// script file (a layout, a list archive) or no script file at all is
/// refused with a German message that says which of them it is, so that
/// nothing half read ever looks like the record.
///
/// The material export keeps the size text only; a row read back knows its
/// size in bytes only where the text is exact ("N Byte", below 1 KB).
class MaterialImport {
public:
    /// Result codes beyond those of the script library (0 read, -1 the file
    /// cannot be opened, 1 not a script file).
    static constexpr int kNoMaterialExport = 2; ///< a script file of another kind
    static constexpr int kDamaged = 3;          ///< a material export cut short or damaged

    /// Reads `fileName` into `into` (replacing what it held). Returns one of
    /// the codes above (a syntax error behind the header of a material
    /// export counts as kDamaged); every failure is told to the user through
    /// the notifier, naming the file, and leaves `into` empty.
    static int ImportMaterial(const std::string& fileName, SavedInventory& into, Notifier& notifier);

    /// Takes the rows and the label out of the loaded tree `root` (its
    /// values are moved out). Empty when it is a whole material export,
    /// otherwise why not, as the end of a sentence ("sie ist unvollständig
    /// …"); the code of the failure goes to `code` when given.
    static Failure FromTree(ScriptSaveObject& root, SavedInventory& into, int* code = nullptr);

    /// The exact size a size text stands for: "N Byte" gives N, every other
    /// text (a rounded "1.50 KB", anything else) none.
    static std::optional<std::uint64_t> ExactSize(std::string_view sizeText);
};

} // namespace orvex
