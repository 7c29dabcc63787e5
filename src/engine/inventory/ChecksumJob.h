#pragma once

#include "inventory/FileChecksums.h"
#include "inventory/MediumScan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

/// The checksums of every file a scan found, as a window and the command
/// line compute them: ComputeChecksums over the scan's file paths below its
/// folder (biggest files first), beside the caller, which is called back at
/// a steady beat with the progress and may stop the reading from there.
class ChecksumJob {
public:
    /// What the beat is told: files and bytes done so far and in all.
    struct Progress {
        std::uint64_t files = 0;
        std::uint64_t totalFiles = 0;
        std::uint64_t bytes = 0;
        std::uint64_t totalBytes = 0; ///< the sizes the scan saw
    };
    /// Called on the caller's thread while the files are read; false stops
    /// the reading (the files not read then have ECANCELED).
    using Beat = std::function<bool(const Progress& progress)>;

    /// Reads the files of `scan`, which must have been made with
    /// MediumScan::KeepFilePaths (std::invalid_argument otherwise, unless it
    /// holds no row).
    explicit ChecksumJob(const MediumScanResult& scan);

    /// Computes the checksums, one per row of the scan in its order. With a
    /// beat the reading runs on threads of its own and the beat on the
    /// calling thread, once at once and then every `interval`; without one
    /// the calling thread takes part in the reading.
    std::vector<FileChecksum> Run(const Beat& beat = {},
                                  std::chrono::milliseconds interval = std::chrono::milliseconds(30)) const;

    /// The text of a progress display ("Die Prüfsummen werden berechnet ...",
    /// then "N von M Dateien, x von y MB").
    static std::string ProgressText(const Progress& progress);

    /// The files of `checksums` that have no digest, in their order.
    static std::vector<const FileChecksum*> Failures(const std::vector<FileChecksum>& checksums);

    /// The German message that tells the user which files have no checksum:
    /// how many, the first few by name and why; empty when every file has
    /// one. Names are shown as the inventory shows them.
    static std::string FailuresMessage(const std::vector<FileChecksum>& checksums);

    /// A checksum's path for a message: as the inventory shows names, with
    /// control characters written out.
    static std::string ShownPath(const FileChecksum& checksum);

private:
    const MediumScanResult& scan_;
};

} // namespace orvex
