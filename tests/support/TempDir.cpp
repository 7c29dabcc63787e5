/*
 * Gives each test a folder of its own on disk and small helpers to fill it and look at it. The
 * constructor makes a uniquely named folder, Write and File build paths below it, and the
 * destructor removes the tree. The destructor uses the error-code overloads, so a file that cannot
 * be removed does not throw out of it.
 */
#include "support/TempDir.h"

#include <cstdlib>

#include "platform/TempFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace orvex::test {

TempDir::TempDir()
{
    path_ = orvex::TempDirectoryFrom(std::getenv("TMPDIR")) + "/orvex-test-" + orvex::NewGuidHex();
    // create_directories returns false for a folder that already exists, so a name already taken
    // throws as well.
    if (!fs::create_directories(path_))
        throw std::runtime_error("cannot create " + path_);
}

TempDir::~TempDir()
{
    std::error_code error;
    // Tests make folders unreadable; give the permissions back first so
    // that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The iterator enters a folder only on the next increment, so the permissions added here
        // come in time. Links are left out because changing them would alter their targets,
        // perhaps outside the folder.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TempDir::Write(std::string_view name, std::string_view content) const
{
    const std::string path = File(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    // lstat looks at the link itself, so a dangling link counts as existing.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

int CountEntriesWithPrefix(const std::string& folder, std::string_view prefix)
{
    int count = 0;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, hence a count of 0.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with(prefix))
            ++count;
    return count;
}

} // namespace orvex::test
