/*
 * Looks a named value up in the ini files of one scope and, if the fallback is on, in those of the
 * other. ReadString and ReadNumber differ in the test they hand down through Read to ReadIn, which
 * decides whether a value found counts. The file list is built anew for each lookup, so a changed
 * base path takes effect at once.
 */
#include "list/settings/SettingsReader.h"

#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvex {

namespace {

// Backslashes are turned first, so the loops need to look for one separator only: "\A\B\" becomes
// "A/B". Text made of separators alone becomes empty.
std::string StripSeparators(std::string text)
{
    text = IniFile::Trim(text);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    while (!text.empty() && text.front() == '/') {
        text.erase(0, 1);
    }
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool AnyText(const std::string& value) { return !value.empty(); }

bool IsNumber32(const std::string& value)
{
    const std::string text = IniFile::Trim(value);
    // strtoll would read empty text as 0 and stop at its end, which would pass as a number.
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but never clears it.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 0);
    // Registry numbers are 32-bit words: negative numbers and unsigned
    // values up to 0xFFFFFFFF both count.
    return errno == 0 && *end == '\0' && n >= INT_MIN && n <= static_cast<long long>(UINT_MAX);
}

} // namespace

SettingsReader::SettingsReader(ConfigPaths paths) : paths_(std::move(paths)) {}

void SettingsReader::SetBasePath(const std::string& path)
{
    basePath_ = StripSeparators(path);
}

std::vector<std::string> SettingsReader::Files(Scope scope) const
{
    std::vector<std::string> dirs;
    if (scope == Scope::Machine) {
        dirs = paths_.machineDirectories;
    } else if (!paths_.userDirectory.empty()) {
        // Without a user folder the user scope has no files, and a lookup there finds nothing.
        dirs.push_back(paths_.userDirectory);
    }
    std::vector<std::string> files;
    for (const std::string& dir : dirs) {
        files.push_back(dir + "/" + (basePath_.empty() ? std::string("settings") : basePath_) + ".conf");
    }
    return files;
}

// A refused value does not end the search, so a malformed number in one file cannot hide a good
// one in the next. `value` is untouched when nothing is accepted.
bool SettingsReader::ReadIn(Scope scope, const std::string& section, const std::string& valueName,
                            bool (*accept)(const std::string&), std::string& value) const
{
    for (const std::string& file : Files(scope)) {
        std::string candidate = IniFile::GetValue(file, "[" + section + "]", valueName);
        if (accept(candidate)) {
            value = std::move(candidate);
            return true;
        }
    }
    return false;
}

std::string SettingsReader::Read(const std::string& subkey, const std::string& valueName,
                                 bool (*accept)(const std::string&), bool& found) const
{
    const std::string section = StripSeparators(subkey);
    std::string value;
    found = ReadIn(root_, section, valueName, accept, value);
    if (!found && fallback_) {
        found = ReadIn(root_ == Scope::Machine ? Scope::User : Scope::Machine, section, valueName,
                       accept, value);
    }
    return value;
}

std::string SettingsReader::ReadString(const std::string& subkey, const std::string& valueName,
                                       const std::string& defaultValue) const
{
    bool found = false;
    std::string value = Read(subkey, valueName, AnyText, found);
    return found ? value : defaultValue;
}

std::string SettingsReader::ReadNumber(const std::string& subkey, const std::string& valueName,
                                       int defaultValue) const
{
    bool found = false;
    const std::string value = Read(subkey, valueName, IsNumber32, found);
    long long n = defaultValue;
    if (found) {
        // IsNumber32 has accepted this text with the same trimming and base, so the conversion
        // cannot fail.
        n = std::strtoll(IniFile::Trim(value).c_str(), nullptr, 0);
    }
    char text[16];
    // Values above INT_MAX wrap to their signed form: 0xFFFFFFFF is returned as "-1". The longest
    // result, "-2147483648", fits the buffer.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(n)));
    return text;
}

} // namespace orvex
