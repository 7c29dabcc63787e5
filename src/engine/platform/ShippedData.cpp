/*
 * Finds a shipped file by trying two roots in order, taking the running executable's location from
 * /proc and falling back to a compiled-in source folder.
 */
#include "platform/ShippedData.h"

#include "platform/FileReading.h"

#include <filesystem>
#include <system_error>

namespace orvex {

std::string ShippedDataFile(std::string_view name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up strip the file name and its folder: /usr/bin/x gives /usr.
        const std::filesystem::path installed =
            program.parent_path().parent_path() / ORVEX_SHARE_SUBDIR / std::filesystem::path(name);
        if (IsRegularFile(installed.string()))
            return installed.string();
    }
    const std::filesystem::path source = std::filesystem::path(ORVEX_SOURCE_DATA_DIR) / std::filesystem::path(name);
    return IsRegularFile(source.string()) ? source.string() : std::string();
}

} // namespace orvex
