// The text reader on arbitrary bytes: from memory, then from a file with the
// attachment directory behind the script, then the written form read back.
#include "FuzzScratchFile.h"
#include "platform/Notifier.h"
#include "script/ScriptJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orvex::SilentNotifier quiet;

    orvex::ScriptSaveObject fromMemory;
    fromMemory.LoadText(bytes, quiet);
    const std::string written = fromMemory.SaveText();
    orvex::ScriptSaveObject again;
    again.LoadText(written, quiet);
    (void)orvex::ScriptTreeToJsonText(again);

    files.Write(bytes);
    orvex::ScriptSaveObject fromFile;
    if (fromFile.Load(files.input, quiet) == 0) {
        int budget = 8;
        FuzzWalk(fromFile, files.output, budget);
        orvex::ScriptSaveObject copy;
        copy.CopyFrom(fromFile);
    }
    return 0;
}
