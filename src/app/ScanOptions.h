#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex::app {

/// The arguments of `orvex-tallimar scan`.
struct ScanOptions {
    std::string folder;
    std::optional<std::string> startDirectory;
    bool yes = false;
    std::optional<std::string> level;
    std::vector<std::string> saves;
    std::optional<std::string> pdf;
    /// The checksum file (sha256sum's format) of every file of the medium.
    std::optional<std::string> checksums;
};

/// Reads the arguments after "scan" into `options`: 0, or the exit status of
/// wrong usage after telling why.
int ParseScanOptions(const std::vector<std::string>& args, ScanOptions& options);

} // namespace orvex::app
