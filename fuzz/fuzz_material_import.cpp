// A material export on arbitrary bytes, read as "Inventar öffnen" and reprint
// read it; whatever it yields must come back unchanged when it is saved and
// read again, as a reopened inventory saved unchanged gives the same bytes.
#include "inventory/MaterialExport.h"
#include "inventory/MaterialImport.h"
#include "script/ScriptSaveObject.h"
#include "platform/Notifier.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orvex::SilentNotifier quiet;
    orvex::ScriptSaveObject root;
    if (root.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), quiet) != 0)
        return 0;
    orvex::SavedInventory read;
    if (orvex::MaterialImport::FromTree(root, read))
        return 0;

    const std::string text = orvex::MaterialExport::Build(read.volumeName, read.rows)->SaveText();
    orvex::ScriptSaveObject again;
    orvex::SavedInventory reread;
    if (again.LoadText(text, quiet) != 0 || orvex::MaterialImport::FromTree(again, reread))
        std::abort();
    if (reread.volumeName != read.volumeName || reread.rows != read.rows)
        std::abort();
    if (orvex::MaterialExport::Build(reread.volumeName, reread.rows)->SaveText() != text)
        std::abort();
    return 0;
}
