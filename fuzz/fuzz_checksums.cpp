// A checksum file on arbitrary bytes, read as compare reads it; whatever it
// yields must come back unchanged through the writer's lines (the escaping
// and the unescaping undo each other).
#include "inventory/FileChecksums.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::map<std::string, std::string> digests;
    (void)orvex::ParseChecksumText(std::string_view(reinterpret_cast<const char*>(data), size), digests);

    std::vector<orvex::FileChecksum> checksums;
    for (const auto& [path, digest] : digests) {
        // The reader hands out lower-case digests of 64 digits only.
        if (digest.size() != 64 || digest.find_first_not_of("0123456789abcdef") != std::string::npos)
            std::abort();
        checksums.push_back({path, digest, 0, {}});
    }
    std::map<std::string, std::string> again;
    if (orvex::ParseChecksumText(orvex::ChecksumText(checksums), again) || again != digests)
        std::abort();
    return 0;
}
