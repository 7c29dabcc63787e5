#include "inventory/MediumScanJob.h"

#include "platform/BackgroundWork.h"

#include <atomic>

namespace orvex {

MediumScanResult MediumScanJob::Run(const std::string& folder, const Beat& beat,
                                    std::chrono::milliseconds interval) const
{
    if (!beat)
        return scan_.Scan(folder);
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> counter{0};
    MediumScanResult result;
    RunBeside([&] { result = scan_.Scan(folder, &cancel, &counter); },
              [&] {
                  if (cancel.load() == 0 && !beat(counter.load()))
                      cancel.store(1);
              },
              interval);
    // A stop asked for while the last files were read still stops: the
    // scan may have ended before the beat's answer reached it, and the
    // user who chose "Abbrechen" must not get the inventory all the same.
    if (cancel.load() != 0)
        result.cancelled = true;
    return result;
}

std::string MediumScanJob::ProgressText(std::uint32_t filesFound)
{
    const std::string found =
        filesFound == 1 ? std::string("1 Datei gefunden") : std::to_string(filesFound) + " Dateien gefunden";
    return "Der Datenträger wird gelesen ...\n" + found;
}

} // namespace orvex
