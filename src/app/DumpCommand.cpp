#include "Command.h"
#include "CommandLineNotifier.h"
#include "ScriptJson.h"
#include "ScriptSaveObject.h"

#include <iostream>

namespace orvex::app {

namespace {

// orvex-tallimar dump FILE [--save OUT]: the tree of any script object file
// (text or binary form) as JSON on standard output, the load result on
// standard error. What was read before an error is shown too, so that a
// damaged file can be looked into.
int RunDump(const std::vector<std::string>& args)
{
    std::string file;
    std::string saveTo;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--save") {
            if (i + 1 >= args.size() || !saveTo.empty())
                return UsageError("dump: --save braucht genau einen Dateinamen");
            saveTo = args[++i];
        } else if (args[i].starts_with("--")) {
            return UsageError("dump: unbekannte Option: " + args[i]);
        } else if (file.empty()) {
            file = args[i];
        } else {
            return UsageError("dump: nur eine Datei angeben");
        }
    }
    if (file.empty())
        return UsageError("dump: keine Datei angegeben");

    CommandLineNotifier notifier(false, true);
    ScopedNotifier scope(notifier);
    ScriptSaveObject root;
    const int result = root.Load(file);
    std::cout << ScriptTreeToJsonText(root) << '\n';
    std::cerr << "result " << result << '\n';
    if (result == -1)
        std::cerr << "Die Datei " << file << " kann nicht gelesen werden.\n";
    if (result != 0)
        return 1;
    if (!saveTo.empty() && root.Save(saveTo) != 0) {
        std::cerr << "Die Datei " << saveTo << " kann nicht geschrieben werden.\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration({"dump", "orvex-tallimar dump FILE [--save OUT]", &RunDump});

} // namespace

} // namespace orvex::app
