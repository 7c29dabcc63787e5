/*
 * Ties each argument of scan to a field of the options, then fills them in one parse.
 */
#include "app/ScanOptions.h"

#include "app/ArgumentParser.h"

namespace orvex::app {

int ParseScanOptions(const std::vector<std::string>& args, ScanOptions& options)
{
    ArgumentParser parser("scan");
    parser.Positional(options.folder, "ein Ordner");
    parser.Flag("--yes", options.yes);
    parser.Once("--start-dir", options.startDirectory, "einen Ordner");
    // An empty text still counts as given: RunScan then sets an empty level on all files, whereas
    // without the option it leaves the levels alone.
    parser.Once("--level", options.level, "einen Wert", /*emptyAllowed=*/true);
    parser.Once("--pdf", options.pdf, "einen Dateinamen");
    parser.Once("--checksums", options.checksums, "einen Dateinamen");
    parser.Repeated("--save", options.saves, "einen Dateinamen");
    return parser.Parse(args);
}

} // namespace orvex::app
