#include "app/ArgumentParser.h"
#include "app/Command.h"
#include "app/CommandLineNotifier.h"
#include "platform/FileError.h"
#include "platform/TextEncoding.h"
#include "script/ScriptJson.h"
#include "script/ScriptSaveObject.h"

#include <iostream>
#include <optional>

namespace orvex::app {

namespace {

// orvex-tallimar dump FILE [--save OUT]: the tree of any script object file
// (text or binary form) as JSON on standard output, the load result on
// standard error. What was read before an error is shown too, so that a
// damaged file can be looked into.
} // namespace

int RunDump(const ProgramContext& context, const std::vector<std::string>& args)
{
    std::string file;
    std::optional<std::string> saveTo;
    ArgumentParser parser("dump");
    parser.Positional(file, "eine Datei");
    parser.Once("--save", saveTo, "einen Dateinamen");
    if (const int status = parser.Parse(args))
        return status;

    CommandLineNotifier notifier(false, true);
    ScriptSaveObject root;
    root.SetTempFolder(context.tempFolder);
    const int result = root.Load(file, notifier);
    std::cout << ScriptTreeToJsonText(root) << '\n';
    std::cerr << "result " << result << '\n';
    if (result == -1)
        std::cerr << "Die Datei " << ShowControlCharacters(file) << " kann nicht gelesen werden: "
                  << UnreadableFileReason(file, ScriptSaveObject::kMaxFileBytes) << ".\n";
    if (result != 0)
        return 1;
    if (saveTo) {
        if (const SaveResult failed = root.Save(*saveTo, notifier)) {
            std::cerr << "Die Datei " << ShowControlCharacters(*saveTo) << " kann nicht geschrieben werden: "
                      << failed->reason << ".\n";
            return 1;
        }
    }
    return 0;
}

} // namespace orvex::app
