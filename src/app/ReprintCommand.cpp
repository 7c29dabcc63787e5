// orvex-tallimar reprint FILE.ome [--start-dir DIR] [--save FILE]... [--pdf FILE]
// "Inventar öffnen..." without a window: a saved material export read back
// into the inventory (volume label, every file with its level and remark, in
// the saved order), set up with the page header of the start directory's
// data files as the window does, saved again and printed as scan does, and
// the list settings written as when the window closes.

#include "app/ArgumentParser.h"
#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "app/CommandLinePaths.h"
#include "app/InventoryCommandSteps.h"
#include "app/ProgressLine.h"
#include "app/VirtualScreen.h"
#include "inventory/InventoryDocument.h"
#include "inventory/MaterialImport.h"
#include "platform/TextEncoding.h"

#include <iostream>
#include <optional>

namespace orvex::app {

namespace {

struct ReprintOptions {
    std::string file;
    std::optional<std::string> startDirectory;
    std::vector<std::string> saves;
    std::optional<std::string> pdf;
};

int ParseReprintOptions(const std::vector<std::string>& args, ReprintOptions& options)
{
    ArgumentParser parser("reprint");
    parser.Positional(options.file, "eine Datei");
    parser.Once("--start-dir", options.startDirectory, "einen Ordner");
    parser.Once("--pdf", options.pdf, "einen Dateinamen");
    parser.Repeated("--save", options.saves, "einen Dateinamen");
    return parser.Parse(args);
}

} // namespace

int RunReprint(const ProgramContext& context, const std::vector<std::string>& args)
{
    ReprintOptions options;
    if (const int status = ParseReprintOptions(args, options))
        return status;
    const std::string startDirectory = AbsolutePath(options.startDirectory.value_or("."));
    int error = 0;
    if (!IsFolder(startDirectory, error)) {
        std::cerr << "orvex-tallimar: Das Startverzeichnis " << ShowControlCharacters(startDirectory) << WhyNoFolder(error);
        return 1;
    }
    if (!TargetFoldersExist(options.saves, options.pdf))
        return 1;

    CommandLineNotifier notifier(false);
    // The record is read before anything else is made: a file that is no
    // material export has been told and ends the run.
    SavedInventory saved;
    if (MaterialImport::ImportMaterial(options.file, saved, notifier) != 0)
        return 1;
    const std::size_t files = saved.rows.size();
    std::cout << "Datenträger: " << ShowControlCharacters(saved.volumeName) << ", " << files
              << (files == 1 ? " Datei" : " Dateien") << std::endl;

    const CommandLineApplication application;
    ProgramContext own = context;
    own.startDirectory = startDirectory;
    own.dataFiles = std::make_shared<const DataFiles>(DataFiles::Read(own.startDirectory));
    own.layout = LayoutFile::Read(own.startDirectory, own.tempFolder);
    InventoryDocument document(own);
    SetUpForVirtualScreen(document, notifier);
    document.SetInventory(std::move(saved.volumeName), std::move(saved.rows));
    VirtualScreen screen;
    document.FillList(screen.Device(), notifier);

    ProgressLine progress;
    return WriteInventory(document, options.saves, options.pdf, own, notifier, progress) ? 0 : 1;
}

} // namespace orvex::app
