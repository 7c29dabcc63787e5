#pragma once

#include "inventory/InventoryComparison.h"
#include "inventory/MaterialImport.h"
#include "inventory/MediumScan.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvex {

/// The comparison of a medium now with its saved inventory, as the compare
/// command and the window's "Mit Inventar vergleichen..." run it: the
/// folder is read as the scan reads it (the same row texts), then, when
/// recorded digests are given, the content of every file the record and the
/// medium both hold is digested anew, and the two are compared
/// (InventoryComparison).
///
/// Run works on the calling thread; a window runs it beside itself and
/// shows ProgressText of the progress meanwhile.
class MediumComparisonJob {
public:
    /// What a running comparison has done so far, for a progress display
    /// on another thread; `cancel` set to non-zero stops it.
    struct Progress {
        std::atomic<std::uint32_t> filesFound{0};
        std::atomic<std::uint64_t> filesDigested{0};
        std::atomic<std::uint64_t> filesToDigest{0};
        std::atomic<bool> digesting{false};
        std::atomic<int> cancel{0};
    };

    /// What Run found.
    struct Result {
        /// False when the folder was no local folder path: nothing read.
        bool opened = false;
        /// True when the user stopped it: nothing is to be shown.
        bool cancelled = false;
        InventoryComparison comparison;
        /// The scan's hint about folders that could not be read (empty when
        /// all were read): their files show as removed, so the comparison
        /// is incomplete.
        std::string unreadableFolders;
    };

    /// Reads through `scan` (not owned).
    explicit MediumComparisonJob(const MediumScan& scan) : scan_(scan) {}

    /// Compares the medium of `folder` with `record`.
    Result Run(const std::string& folder, const SavedInventory& record, Progress* progress = nullptr) const;

    /// The text of a progress display for `progress`: the files found, then
    /// the files whose content has been compared.
    static std::string ProgressText(const Progress& progress);

private:
    const MediumScan& scan_;
};

} // namespace orvex
