/*
 * Looks a data file up first in the share folder of the running program's installation, then in
 * the source tree; the result is empty when neither place holds a regular file.
 */
#include "platform/ShippedData.h"

#include <filesystem>
#include <system_error>

namespace orvex {

namespace {

bool IsRegularFile(const std::filesystem::path& path)
{
    // The error code overload reports a failed lookup as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string ShippedDataFile(std::string_view name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two parents up from the executable: /usr/bin/tool gives /usr.
        const std::filesystem::path installed =
            program.parent_path().parent_path() / ORVEX_SHARE_SUBDIR / std::filesystem::path(name);
        if (IsRegularFile(installed))
            return installed.string();
    }
    const std::filesystem::path source = std::filesystem::path(ORVEX_SOURCE_DATA_DIR) / std::filesystem::path(name);
    return IsRegularFile(source) ? source.string() : std::string();
}

} // namespace orvex
