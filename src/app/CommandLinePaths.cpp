/*
 * Makes paths from the command line absolute and checks folders before they are used. IsFolder
 * hands out an errno value that WhyNoFolder turns into the end of a message, while
 * TargetFolderExists combines AbsolutePath and IsFolder and writes its own message.
 */
#include "app/CommandLinePaths.h"

#include "platform/FileError.h"
#include "platform/TextEncoding.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::app {

std::string AbsolutePath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    char* cwd = getcwd(nullptr, 0);
    // getcwd allocates the buffer here, hence the free. If it fails, the base is "." and the
    // result stays relative.
    const std::string base = cwd ? cwd : ".";
    std::free(cwd);
    return base == "/" ? "/" + path : base + "/" + path;
}

std::string AbsoluteDirectory(const std::string& directory)
{
    std::error_code error;
    std::filesystem::path path = directory.empty() ? std::filesystem::current_path(error)
                                                   : std::filesystem::absolute(directory, error);
    std::string text = path.lexically_normal().string();
    // lexically_normal keeps a trailing "/", as in "/a/b/"; the size test leaves the root itself
    // whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool IsFolder(const std::string& path, int& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return false;
    }
    // Set even when the result is true, so callers may read it only after false.
    error = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

std::string WhyNoFolder(int error)
{
    if (error == ENOTDIR)
        return " ist kein Ordner.\n";
    if (error == ENOENT)
        return " ist nicht vorhanden.\n";
    return " kann nicht gelesen werden: " + FileErrorReason(error) + ".\n";
}

bool TargetFolderExists(const std::string& target)
{
    const std::string absolute = AbsolutePath(target);
    // Keeps the slash, so "/x.ome" gives "/" and not an empty path.
    const std::string folder = absolute.substr(0, absolute.rfind('/') + 1);
    int error = 0;
    if (IsFolder(folder, error))
        return true;
    std::cerr << "orvex-tallimar: " << ShowControlCharacters(target) << " kann nicht gespeichert werden: der Ordner " << ShowControlCharacters(folder)
              << " ist nicht vorhanden.\n";
    return false;
}

} // namespace orvex::app
