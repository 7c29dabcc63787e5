/*
 * Scans the folder as it is now and compares it with the saved record, lending the scan the
 * caller's atomics for cancelling and counting.
 */
#include "inventory/MediumComparisonJob.h"

#include "inventory/MediumScanJob.h"

namespace orvex {

MediumComparisonJob::Result MediumComparisonJob::Run(const std::string& folder, const SavedInventory& record,
                                                     Progress* progress) const
{
    Result result;
    MediumScanResult now = scan_.Scan(folder, progress ? &progress->cancel : nullptr,
                                      progress ? &progress->filesFound : nullptr);
    result.opened = now.opened;
    result.cancelled = now.cancelled;
    // A cancelled scan may lack files that are still on the medium, and comparing it would show
    // them as removed. The caller gets the flags and an untouched comparison instead.
    if (!now.opened || now.cancelled)
        return result;
    result.unreadableFolders = MediumScan::UnreadableFoldersMessage(now);
    result.comparison = InventoryComparison::Compare(record.volumeName, record.rows, now.volumeName, now.rows);
    return result;
}

std::string MediumComparisonJob::ProgressText(const Progress& progress)
{
    if (!progress.digesting.load())
        return MediumScanJob::ProgressText(progress.filesFound.load());
    return "Der Inhalt wird mit den Prüfsummen verglichen ...\n" + std::to_string(progress.filesDigested.load())
           + " von " + std::to_string(progress.filesToDigest.load()) + " Dateien";
}

} // namespace orvex
