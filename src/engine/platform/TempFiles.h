#pragma once

#include <string>

namespace orvex {

/// 128 random bits from the system's random source as 32 upper-case
/// hexadecimal digits.
std::string NewGuidHex();

/// The directory for temporary files for the value of TMPDIR (null when it
/// is unset): that directory when it names one, else /tmp. No trailing
/// slash.
std::string TempDirectoryFrom(const char* tmpdir);

/// Creates a new, empty file exclusively (O_EXCL, mode 0600) in `directory`
/// (/tmp when empty) whose name is `prefix` followed by random
/// characters, and returns its path; the empty text when no file could be
/// created. The caller deletes the file.
std::string CreateTempFile(const std::string& prefix, const std::string& directory);

/// Removes the file at `path` when this object goes out of scope.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    const std::string& Path() const { return path_; }
    /// Keeps the file: the guard no longer removes it, nor does an
    /// interruption.
    void Release();

private:
    std::string path_;
};

} // namespace orvex
