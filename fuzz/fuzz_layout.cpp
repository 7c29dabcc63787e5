// A layout file or list archive on arbitrary bytes: loaded as the layout
// command loads it, saved, and the saved form loaded again.
#include "FuzzScratchFile.h"
#include "list/model/ScriptList.h"
#include "platform/Notifier.h"
#include "platform/TempFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    files.Write(std::string(reinterpret_cast<const char*>(data), size));

    orvex::SilentNotifier quiet;
    orvex::ScriptList document(nullptr);
    if (document.LoadFile(files.input, orvex::TempDirectoryFrom(std::getenv("TMPDIR")), quiet) != 0)
        return 0;
    const std::string saved = document.Save()->SaveText();
    orvex::ScriptSaveObject node;
    node.LoadText(saved, quiet);
    orvex::ScriptList again(nullptr);
    again.Load(node, true, quiet);
    return 0;
}
