#pragma once

#include "inventory/InventoryRow.h"
#include "inventory/UnreadableFolder.h"
#include "platform/DirectoryLister.h"
#include "platform/VolumeQuery.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

/// What the scan of a medium found.
struct MediumScanResult {
    /// False when the choice was no local folder path (for example a URL):
    /// then nothing was read and nothing is to be shown.
    bool opened = false;
    std::string folder;      ///< the folder read, without symbolic links
    std::string mountPoint;  ///< the drive part: mount point of the folder's volume
    std::string volumeName;  ///< label of the volume, or "<unbekannt>"
    /// One row per file below the folder, ordered by full path (bytes).
    std::vector<InventoryRow> rows;
    /// When the scan keeps them (MediumScan::KeepFilePaths): the path of each
    /// row's file relative to `folder`, with the bytes of the names as the
    /// file system holds them, in the order of `rows`; empty otherwise. The
    /// rows' paths are texts for showing and need not be the names on disk.
    std::vector<std::string> filePaths;
    /// Folders whose files are missing from `rows`, in the order met; their
    /// paths are shown as text (UTF-8).
    std::vector<UnreadableFolder> unreadableFolders;
    /// The errno value when the folder itself could not be found (it is
    /// gone, or its medium was removed); 0 when it was there.
    int folderError = 0;
    /// True when the scan was stopped through its cancel flag: `rows` then
    /// holds only what was found up to then.
    bool cancelled = false;
};

/// Turns a folder into the inventory of its medium: the volume label and one
/// InventoryRow per file below the folder (hidden files included, folders
/// excluded, symbolic links listed as files of their own).
///
/// Row texts: `path` is the path below the mount point, beginning with "/";
/// `name` and `fileType` are its last component split at the last dot;
/// `sizeText` is FormatSizeText; `dateText` the creation date in local
/// time; `remark` and `classification` stay empty. Names that are not UTF-8
/// are shown decoded as Windows-1252.
class MediumScan {
public:
    /// Reads through the running system: a PosixDirectoryLister and a
    /// SystemVolumeQuery of its own.
    MediumScan();
    /// Reads through `lister` and `volumes` (not owned).
    MediumScan(DirectoryLister& lister, VolumeQuery& volumes);
    MediumScan(const MediumScan&) = delete;
    MediumScan& operator=(const MediumScan&) = delete;
    ~MediumScan();

    /// Scans `folder`. A caller that shows progress passes `counter`, which
    /// counts the files found so far, and may stop the scan from another
    /// thread by setting `cancelFlag` to non-zero.
    MediumScanResult Scan(const std::string& folder, const std::atomic<int>* cancelFlag = nullptr,
                          std::atomic<std::uint32_t>* counter = nullptr) const;

    /// Whether later scans fill MediumScanResult::filePaths (for reading the
    /// files afterwards, as the checksums do); off by default, since the
    /// paths cost memory for every file.
    void KeepFilePaths(bool keep) { keepFilePaths_ = keep; }

    /// A path of the file system as the inventory shows it: every component
    /// that is not UTF-8 decoded as Windows-1252 on its own.
    static std::string DisplayPath(const std::string& path);

    /// The label shown for a volume without one.
    static constexpr const char* UnknownVolume = "<unbekannt>";

    /// The German hint that tells the user which folders could not be read:
    /// how many, the first few by name and why; empty when all were read.
    static std::string UnreadableFoldersMessage(const MediumScanResult& result);

private:
    // Set only when the scan reads through the running system.
    std::unique_ptr<DirectoryLister> ownLister_;
    std::unique_ptr<VolumeQuery> ownVolumes_;
    DirectoryLister& lister_;
    VolumeQuery& volumes_;
    bool keepFilePaths_ = false;
};

} // namespace orvex
