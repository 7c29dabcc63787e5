// The binary reader on arbitrary bytes behind the signature, with its
// attachment directory lookup and extraction.
#include "FuzzScratchFile.h"
#include "platform/Notifier.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    files.Write("SSO_BINARY" + std::string(reinterpret_cast<const char*>(data), size));
    orvex::SilentNotifier quiet;
    orvex::ScriptSaveObject root;
    root.Load(files.input, quiet);
    int budget = 8;
    FuzzWalk(root, files.output, budget);
    (void)root.SaveText();
    return 0;
}
