#pragma once

#include <cstdint>
#include <string>

namespace orvex {

/// One file of the inventory: seven texts, in the order in which they are
/// exported.
struct InventoryRow {
    std::string remark;
    std::string path;     ///< path without drive, "/" separated, from the mount point
    std::string name;     ///< file name without its extension
    std::string sizeText; ///< "N Byte", "x.xx KB", "x.xx MB" or "x.xx GB"
    std::string dateText; ///< creation date "%d.%m.%Y" in local time
    std::string fileType; ///< extension with its dot, or empty
    std::string classification;
    std::uint64_t sizeBytes = 0; ///< the exact size, for the typed workbook
    /// False when only the size text is known: a row read back from a
    /// material export, which keeps the text alone, of a file of 1 KB or
    /// more (below that the text is exact).
    bool sizeBytesKnown = true;

    bool operator==(const InventoryRow&) const = default;
};

} // namespace orvex
