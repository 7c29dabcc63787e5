#pragma once

#include "platform/ConfigPaths.h"

#include <string>
#include <vector>

namespace orvex {

/// Reads the shared settings of the Velmark programs, machine-wide first and
/// per user as the fallback (or the other way round).
///
/// A settings store is an ini file: for the base path "Velmark/Shared" it is
/// <directory>/Velmark/Shared.conf, a subkey is a section ("Script" is the
/// section "[Script]") and a value name is a key in it. Machine-wide
/// settings are looked for in every machine-wide folder of the configuration
/// paths in turn; the first file that holds the value wins. Per-user
/// settings live below the user's folder. A value that is empty counts as
/// missing.
class SettingsReader {
public:
    enum class Scope { Machine, User };

    explicit SettingsReader(ConfigPaths paths);

    /// The scope read first; the fallback reads the other one.
    void SetRoot(Scope root) { root_ = root; }
    /// Trimmed of blanks; separators at either end are dropped.
    void SetBasePath(const std::string& path);
    const std::string& BasePath() const { return basePath_; }
    /// On by default.
    void SetFallback(bool on) { fallback_ = on; }

    /// The value, or `defaultValue` when neither scope holds it.
    std::string ReadString(const std::string& subkey, const std::string& valueName,
                           const std::string& defaultValue) const;
    /// A 32-bit number (decimal, or hexadecimal with "0x"), returned as
    /// decimal text; a value that is no such number counts as missing.
    std::string ReadNumber(const std::string& subkey, const std::string& valueName,
                           int defaultValue) const;

    /// The settings files of one scope in the order they are searched.
    std::vector<std::string> Files(Scope scope) const;

private:
    bool ReadIn(Scope scope, const std::string& section, const std::string& valueName,
                bool (*accept)(const std::string&), std::string& value) const;
    std::string Read(const std::string& subkey, const std::string& valueName,
                     bool (*accept)(const std::string&), bool& found) const;

    ConfigPaths paths_;
    Scope root_ = Scope::Machine;
    std::string basePath_;
    bool fallback_ = true;
};

} // namespace orvex
