#pragma once

#include <string>
#include <string_view>

namespace orvex::test {

/// A fresh folder below the temporary directory, removed with everything in
/// it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    /// Path() + "/" + name.
    std::string File(std::string_view name) const;
    /// Writes `content` to Path()/name, creating folders on the way, and
    /// returns the full path.
    std::string Write(std::string_view name, std::string_view content) const;

private:
    std::string path_;
};

/// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// Whether a file or folder exists at `path` (links are not followed).
bool Exists(const std::string& path);

/// Names in `folder` (not recursive) that start with `prefix`.
int CountEntriesWithPrefix(const std::string& folder, std::string_view prefix);

} // namespace orvex::test
