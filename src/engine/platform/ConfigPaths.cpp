/*
 * Works out the user's and the machine-wide settings folders from environment values passed in,
 * with fallbacks for missing ones.
 */
#include "platform/ConfigPaths.h"

#include <pwd.h>
#include <unistd.h>

namespace orvex {

namespace {

std::string HomeDirectory(const char* home)
{
    if (home && *home)
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit; 16384 bytes then serve. The strings in entry
    // point into this buffer, so the result is copied out before it goes.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

} // namespace

ConfigPaths ConfigPaths::FromXdg(const char* configHome, const char* configDirs, const char* home)
{
    ConfigPaths paths;
    const std::string list = configDirs ? configDirs : "";
    std::size_t pos = 0;
    // Splits at colons: "/a::b:/c" keeps /a and /c. The last piece sets pos past the size, which
    // ends the loop.
    while (pos <= list.size()) {
        std::size_t end = list.find(':', pos);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(pos, end - pos);
        if (!dir.empty() && dir.front() == '/')
            paths.machineDirectories.push_back(std::move(dir));
        pos = end + 1;
    }
    if (paths.machineDirectories.empty())
        paths.machineDirectories.emplace_back("/etc/xdg");

    if (configHome && configHome[0] == '/') {
        paths.userDirectory = configHome;
    } else if (const std::string folder = HomeDirectory(home); !folder.empty()) {
        paths.userDirectory = folder + "/.config";
    }
    return paths;
}

} // namespace orvex
