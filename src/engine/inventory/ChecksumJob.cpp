/*
 * Turns a finished medium scan into SHA-256 checksums and into the German texts that report on
 * them. Run hands the scan's folder, paths and sizes to ComputeChecksums; with a beat, two atomics
 * carry the progress out and the stop request in. The static helpers work on the results alone:
 * FailuresMessage builds on Failures and ShownPath. The job keeps only a reference to the scan,
 * which must outlive it.
 */
#include "inventory/ChecksumJob.h"

#include "inventory/InventoryFormat.h"
#include "platform/BackgroundWork.h"
#include "platform/TextEncoding.h"

#include <atomic>
#include <stdexcept>

namespace orvex {

ChecksumJob::ChecksumJob(const MediumScanResult& scan) : scan_(scan)
{
    // Run takes the size of rows[i] as the hint for filePaths[i], so both lists need the same
    // length.
    if (scan.filePaths.size() != scan.rows.size())
        throw std::invalid_argument("ChecksumJob: a scan without the paths of its files");
}

std::vector<FileChecksum> ChecksumJob::Run(const Beat& beat, std::chrono::milliseconds interval) const
{
    ChecksumOptions options;
    Progress total;
    total.totalFiles = scan_.rows.size();
    options.sizeHints.reserve(scan_.rows.size());
    for (const InventoryRow& row : scan_.rows) {
        options.sizeHints.push_back(row.sizeBytes);
        total.totalBytes += row.sizeBytes;
    }
    if (!beat)
        return ComputeChecksums(scan_.folder, scan_.filePaths, options);

    // The reading uses both objects through pointers in the options, so they must live until
    // RunBeside is done.
    std::atomic<int> cancel{0};
    ChecksumProgress progress;
    options.cancelFlag = &cancel;
    options.progress = &progress;
    std::vector<FileChecksum> checksums;
    RunBeside([&] { checksums = ComputeChecksums(scan_.folder, scan_.filePaths, options); },
              [&] {
                  Progress now = total;
                  now.files = progress.files.load(std::memory_order_relaxed);
                  now.bytes = progress.bytes.load(std::memory_order_relaxed);
                  // Once the beat has returned false it is not called again, even if a file is
                  // still being read.
                  if (cancel.load() == 0 && !beat(now))
                      cancel.store(1);
              },
              interval);
    return checksums;
}

std::string ChecksumJob::ProgressText(const Progress& progress)
{
    std::string text = "Die Prüfsummen werden berechnet ...\n" + std::to_string(progress.files) + " von " +
                       std::to_string(progress.totalFiles) + (progress.totalFiles == 1 ? " Datei" : " Dateien");
    // A file that grew since the scan may take the bytes past the total.
    if (progress.totalBytes > 0)
        text += ", " + FormatSizeText(progress.bytes) + " von " + FormatSizeText(progress.totalBytes);
    return text;
}

// The pointers lead into the caller's vector and dangle once it is changed or destroyed.
std::vector<const FileChecksum*> ChecksumJob::Failures(const std::vector<FileChecksum>& checksums)
{
    std::vector<const FileChecksum*> failures;
    for (const FileChecksum& checksum : checksums)
        if (!checksum.Ok())
            failures.push_back(&checksum);
    return failures;
}

std::string ChecksumJob::ShownPath(const FileChecksum& checksum)
{
    return ShowControlCharacters(MediumScan::DisplayPath(checksum.path));
}

std::string ChecksumJob::FailuresMessage(const std::vector<FileChecksum>& checksums)
{
    const std::vector<const FileChecksum*> failures = Failures(checksums);
    const std::size_t count = failures.size();
    if (count == 0)
        return {};
    constexpr std::size_t Named = 5;
    std::string text = count == 1 ? "Eine Datei konnte nicht gelesen werden"
                                  : std::to_string(count) + " Dateien konnten nicht gelesen werden";
    text += "; die Prüfsummendatei enthält für sie keine Prüfsumme:";
    for (std::size_t i = 0; i < count && i < Named; ++i)
        text += "\n" + ShownPath(*failures[i]) + " (" + failures[i]->reason + ")";
    // With 7 failures, five are named and the last line counts 2 more.
    if (count > Named)
        text += "\n… und " + std::to_string(count - Named) + " weitere";
    return text;
}

} // namespace orvex
