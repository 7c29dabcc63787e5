// orvex-tallimar layout FILE [--save OUT]: loads a layout script or list
// archive without a window, prints the load result code on the first line of
// standard output and every diagnostic trace line on standard error, and
// writes the loaded layout back with --save.

#include "app/ArgumentParser.h"
#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "list/model/ScriptList.h"
#include "platform/Notifier.h"

#include <iostream>
#include <optional>

namespace orvex::app {

int RunLayout(const ProgramContext& context, const std::vector<std::string>& args)
{
    std::string file;
    std::optional<std::string> savePath;
    ArgumentParser parser("layout");
    parser.Positional(file, "eine Datei");
    parser.Once("--save", savePath, "einen Dateinamen");
    if (const int status = parser.Parse(args))
        return status;

    CommandLineNotifier notifier(false, true);
    ScriptList document(context.words);
    const int result = document.LoadFile(file, context.tempFolder, notifier);
    std::cout << result << std::endl;
    if (result != 0)
        return 1;
    if (savePath) {
        if (const SaveResult failed = document.SaveFile(*savePath, notifier)) {
            notifier.Inform(failed->message);
            return 1;
        }
    }
    return 0;
}

} // namespace orvex::app
