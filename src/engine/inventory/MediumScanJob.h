#pragma once

#include "inventory/MediumScan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace orvex {

/// The scan of a medium as a window and the command line run it: MediumScan
/// beside the caller, which is called back at a steady beat with the number
/// of files found so far and may stop the scan from there. The desktop view
/// shows its progress dialog from the beat; the command line passes none and
/// simply waits.
class MediumScanJob {
public:
    /// Called on the caller's thread while the scan runs, with the files
    /// found so far; false stops the scan (the result is then cancelled).
    using Beat = std::function<bool(std::uint32_t filesFound)>;

    /// Scans through `scan` (not owned).
    explicit MediumScanJob(const MediumScan& scan) : scan_(scan) {}

    /// Scans `folder`. With a beat the scan runs on a thread of its own and
    /// the beat runs on the calling thread, once at once and then every
    /// `interval`; without one the scan runs on the calling thread. An
    /// exception of the scan is rethrown here.
    MediumScanResult Run(const std::string& folder, const Beat& beat = {},
                         std::chrono::milliseconds interval = std::chrono::milliseconds(30)) const;

    /// The text of a progress display: what is read, and how many files were
    /// found ("1 Datei gefunden", "N Dateien gefunden").
    static std::string ProgressText(std::uint32_t filesFound);

private:
    const MediumScan& scan_;
};

} // namespace orvex
