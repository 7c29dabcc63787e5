// orvex-tallimar compare FOLDER FILE.ome [--checksums FILE]
// What differs between a medium now and its saved inventory: the folder is
// read as scan reads it and compared with the material export, file by
// file, and with --checksums (the file scan --checksums wrote) the content
// of every file of both is digested anew and compared too; standard output
// gets one line per difference, in the inventory's order, and a summary
// line.
//
// Exit status: 0 nothing differs, 1 otherwise: something differs, or the
// comparison could not be made or is incomplete (then standard output stays
// empty and the message on standard error says why; folders that could not
// be read would make their files look removed); 2 wrong usage. A run that
// cannot vouch for the medium never ends with 0.

#include "app/ArgumentParser.h"
#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "app/CommandLinePaths.h"
#include "app/ProgressLine.h"
#include "inventory/FileChecksums.h"
#include "inventory/MaterialImport.h"
#include "inventory/MediumComparisonJob.h"
#include "inventory/MediumScan.h"
#include "platform/BackgroundWork.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace orvex::app {

namespace {

constexpr int kDiffers = 1;
constexpr int kNotCompared = 1;

struct CompareOptions {
    std::string folder;
    std::string file;
    std::optional<std::string> checksums;
};

int ParseCompareOptions(const std::vector<std::string>& args, CompareOptions& options)
{
    ArgumentParser parser("compare");
    parser.Positional(options.folder, "ein Ordner");
    parser.Positional(options.file, "eine Datei");
    parser.Once("--checksums", options.checksums, "einen Dateinamen");
    return parser.Parse(args);
}

// The comparison beside this thread, the progress on the terminal's line.
MediumComparisonJob::Result Compare(const std::string& folder, const SavedInventory& record,
                                    const std::map<std::string, std::string>* digests)
{
    MediumScan scan;
    const MediumComparisonJob job(scan);
    ProgressLine progress;
    if (!progress.Enabled())
        return job.Run(folder, record, digests);
    MediumComparisonJob::Progress counters;
    MediumComparisonJob::Result result;
    RunBeside([&] { result = job.Run(folder, record, digests, &counters); },
              [&] {
                  // The dialog's two lines on the one line of the terminal.
                  std::string text = MediumComparisonJob::ProgressText(counters);
                  std::replace(text.begin(), text.end(), '\n', ' ');
                  progress.Show(text);
              });
    progress.Clear();
    return result;
}

} // namespace

int RunCompare(const ProgramContext& /*context*/, const std::vector<std::string>& args)
{
    CompareOptions options;
    if (const int status = ParseCompareOptions(args, options))
        return status;
    const std::string folder = AbsolutePath(options.folder);
    int error = 0;
    if (!IsFolder(folder, error)) {
        std::cerr << "orvex-tallimar: Der Ordner " << ShowControlCharacters(options.folder) << WhyNoFolder(error);
        return kNotCompared;
    }

    CommandLineNotifier notifier(false);
    SavedInventory record;
    if (MaterialImport::ImportMaterial(options.file, record, notifier) != 0)
        return kNotCompared;

    std::map<std::string, std::string> digests;
    if (options.checksums) {
        if (const Failure failure = ReadChecksumFile(*options.checksums, digests)) {
            notifier.Inform(*failure);
            return kNotCompared;
        }
    }
    const MediumComparisonJob::Result result = Compare(folder, record, options.checksums ? &digests : nullptr);
    const InventoryComparison& comparison = result.comparison;
    std::cout << comparison.Text() << std::flush;
    if (!result.unreadableFolders.empty()) {
        notifier.Inform(result.unreadableFolders);
        std::cerr << "orvex-tallimar: " << InventoryComparison::kIncomplete << '\n';
        return kNotCompared;
    }
    return comparison.Same() ? 0 : kDiffers;
}

} // namespace orvex::app
