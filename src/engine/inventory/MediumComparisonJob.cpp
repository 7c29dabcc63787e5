/*
 * Checks a folder's present files against a saved record, in up to three stages that each depend
 * on the one before. Run scans the folder, has CheckContent digest the files that both sides hold
 * when recorded digests are given, and passes both row lists to InventoryComparison. A failed or
 * cancelled stage returns early and leaves the comparison at its default. The Progress object is
 * shared with a displaying thread: Run and the work it calls fill its atomics, and ProgressText
 * picks its wording from the digesting flag.
 */
#include "inventory/MediumComparisonJob.h"

#include "inventory/ChecksumJob.h"
#include "inventory/MediumScanJob.h"

#include <cerrno>
#include <unordered_set>

namespace orvex {

namespace {

// The content of every file that `record` and `now` both hold, by the path
// text of the inventory. Only the files with a recorded digest are read.
std::map<std::string, ContentCheck> CheckContent(const MediumScanResult& now, const SavedInventory& record,
                                                 const std::map<std::string, std::string>& digests,
                                                 MediumComparisonJob::Progress* progress, unsigned threads)
{
    // The set holds views into the strings of record.rows, so the record must stay unchanged while
    // the set is in use.
    std::unordered_set<std::string_view> recorded;
    recorded.reserve(record.rows.size());
    for (const InventoryRow& row : record.rows)
        recorded.insert(row.path);

    std::map<std::string, ContentCheck> checks;
    // toRead, paths and sizeHints grow together, so position k means the same file in each. If row
    // 1 of rows 0 to 2 has no digest, toRead is {0, 2} and sums[1] belongs to row 2.
    std::vector<std::size_t> toRead; // rows of `now`
    std::vector<std::string> paths;
    ChecksumOptions options;
    options.threads = threads;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        const InventoryRow& row = now.rows[i];
        if (!recorded.contains(row.path))
            continue;
        // Digests are keyed by the path bytes on disk, while the record is matched by the shown
        // text, hence the two different keys for one file.
        if (!digests.contains(now.filePaths[i])) {
            checks[row.path] = {ContentCheck::State::NotChecked, MediumComparisonJob::kNoRecordedDigest};
            continue;
        }
        toRead.push_back(i);
        paths.push_back(now.filePaths[i]);
        options.sizeHints.push_back(row.sizeBytes);
        bytes += row.sizeBytes;
    }
    if (progress) {
        // The totals are stored before the flag is raised, so a display that sees digesting set
        // also reads the final totals.
        progress->filesToDigest.store(paths.size());
        progress->bytesToDigest.store(bytes);
        progress->digesting.store(true);
        options.cancelFlag = &progress->cancel;
        options.progress = &progress->digested;
    }
    const std::vector<FileChecksum> sums = ComputeChecksums(now.folder, paths, options);
    for (std::size_t k = 0; k < sums.size(); ++k) {
        const FileChecksum& sum = sums[k];
        ContentCheck& check = checks[now.rows[toRead[k]].path];
        if (!sum.Ok())
            check = {ContentCheck::State::NotChecked, "nicht lesbar: " + sum.reason};
        else if (sum.digest == digests.at(paths[k]))
            check.state = ContentCheck::State::Same;
        else
            check.state = ContentCheck::State::Changed;
    }
    return checks;
}

} // namespace

MediumComparisonJob::Result MediumComparisonJob::Run(const std::string& folder, const SavedInventory& record,
                                                     const std::map<std::string, std::string>* digests,
                                                     Progress* progress, unsigned threads) const
{
    Result result;
    // This must precede the scan, because CheckContent indexes filePaths in step with the rows.
    // The setting stays on the caller's scan after Run returns.
    scan_.KeepFilePaths(digests != nullptr);
    MediumScanResult now =
        scan_.Scan(folder, progress ? &progress->cancel : nullptr, progress ? &progress->filesFound : nullptr);
    result.opened = now.opened;
    result.cancelled = now.cancelled;
    if (!now.opened || now.cancelled)
        return result;
    result.unreadableFolders = MediumScan::UnreadableFoldersMessage(now);
    result.folderError = now.folderError;
    // The rows are empty in this case, so comparing them would make the whole record look removed.
    if (now.folderError != 0)
        return result;
    std::map<std::string, ContentCheck> content;
    if (digests) {
        content = CheckContent(now, record, *digests, progress, threads);
        // A file left unread by the cancel would count as differing.
        if (progress && progress->cancel.load() != 0) {
            result.cancelled = true;
            return result;
        }
    }
    result.comparison = InventoryComparison::Compare(record.volumeName, record.rows, now.volumeName, now.rows,
                                                     digests ? &content : nullptr);
    return result;
}

std::string MediumComparisonJob::ProgressText(const Progress& progress)
{
    if (!progress.digesting.load())
        return MediumScanJob::ProgressText(progress.filesFound.load());
    ChecksumJob::Progress digested;
    // Relaxed loads are enough here: the two counts are only shown, and may stem from slightly
    // different moments.
    digested.files = progress.digested.files.load(std::memory_order_relaxed);
    digested.totalFiles = progress.filesToDigest.load();
    digested.bytes = progress.digested.bytes.load(std::memory_order_relaxed);
    digested.totalBytes = progress.bytesToDigest.load();
    return ChecksumJob::ProgressText(digested);
}

} // namespace orvex
