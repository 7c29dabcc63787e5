// A list settings file on arbitrary bytes, applied to the shipped layout and
// written back.
#include "FuzzScratchFile.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "platform/Notifier.h"
#include "platform/TempFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    static const std::string layout = std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";
    files.Write(std::string(reinterpret_cast<const char*>(data), size));

    orvex::SilentNotifier quiet;
    orvex::ScriptList document(nullptr);
    // The layout is the shipped one and not input, so failing to load it means a broken set-up and
    // aborts; rejected settings further down are an ordinary result and just end the run.
    if (document.LoadFile(layout, orvex::TempDirectoryFrom(std::getenv("TMPDIR")), quiet) != 0)
        std::abort();
    orvex::PaperList& list = document.GetList();
    if (list.LoadListSettings(files.input, quiet) == 0) {
        (void)list.GetColumnOrderText();
        list.SaveListSettings(files.output);
        // Reads the form just written back into the same list, which still holds the settings of
        // the first load.
        list.LoadListSettings(files.output, quiet);
    }
    return 0;
}
