#pragma once

#include "inventory/FileChecksums.h"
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
/// medium both hold is digested anew (ComputeChecksums, on every core), and
/// the two are compared (InventoryComparison).
///
/// The recorded digests are those of the checksum file that scan --checksums
/// wrote: paths relative to the folder that was scanned, as the file system
/// spells them. A file of both without a recorded digest, or one that cannot
/// be read now, counts as differing ("Inhalt nicht vergleichbar"), since
/// nothing vouches for its content.
///
/// Run works on the calling thread; a window runs it beside itself and
/// shows ProgressText of the progress meanwhile.
class MediumComparisonJob {
public:
    /// What a running comparison has done so far, for a progress display
    /// on another thread; `cancel` set to non-zero stops it.
    struct Progress {
        std::atomic<std::uint32_t> filesFound{0};
        /// Set once the medium is read and the content is being digested.
        std::atomic<bool> digesting{false};
        std::atomic<std::uint64_t> filesToDigest{0};
        std::atomic<std::uint64_t> bytesToDigest{0};
        ChecksumProgress digested;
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
        /// The errno value when the medium's folder could not be found:
        /// nothing could be compared. 0 when it was there.
        int folderError = 0;
    };

    /// Reads through `scan` (not owned), which Run tells whether to keep
    /// the paths of the files.
    explicit MediumComparisonJob(MediumScan& scan) : scan_(scan) {}

    /// Compares the medium of `folder` with `record`; with `digests` (path
    /// relative to the folder → SHA-256, as ReadChecksumFile gives them) the
    /// content too. `threads` read the files (0: one per core).
    Result Run(const std::string& folder, const SavedInventory& record,
               const std::map<std::string, std::string>* digests = nullptr, Progress* progress = nullptr,
               unsigned threads = 0) const;

    /// The text of a progress display for `progress`: the files found, then
    /// the files whose content has been compared.
    static std::string ProgressText(const Progress& progress);

    /// The note for a file of both that the checksum file does not name.
    static constexpr const char* kNoRecordedDigest = "keine Prüfsumme in der Prüfsummendatei";

private:
    MediumScan& scan_;
};

} // namespace orvex
