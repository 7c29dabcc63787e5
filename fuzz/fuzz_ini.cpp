// An ini file on arbitrary bytes: every section and value the inventory asks
// for, read as the header values are read.
#include "FuzzScratchFile.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    files.Write(std::string(reinterpret_cast<const char*>(data), size));

    // The sections and keys of Company.ini and BookNo.ini, plus ones that
    // are not there.
    const std::vector<std::pair<const char*, std::vector<const char*>>> asked = {
        {"[COMPANY]", {"NAME", "ZUSATZ", "STRASSE", "ORT", "STAAT", "LOGO"}},
        {"[USER]", {"NAME", "TELEFON", "FAX", "EMAIL", "WWW"}},
        {"[BOOKNO]", {"NO"}},
        {"[COPYNO]", {"NO"}},
        {"[CREATOR]", {"NAME"}},
        {"[]", {""}},
    };
    for (const auto& [section, keys] : asked) {
        for (const char* key : keys)
            (void)orvex::IniFile::GetValue(files.input, section, key);
        std::vector<std::string> lines;
        orvex::IniFile::ReadSection(files.input, section, lines);
    }
    return 0;
}
