#include "list/settings/HyphenationWords.h"

#include "list/settings/SettingsReader.h"
#include "platform/IniFile.h"
#include "platform/FileReading.h"
#include "platform/ShippedData.h"
#include "platform/TextEncoding.h"

#include <fstream>
#include <iterator>

namespace orvex {

namespace {

std::string PathIn(const ConfigPaths& paths, SettingsReader::Scope scope)
{
    SettingsReader reader(paths);
    reader.SetRoot(scope);
    reader.SetFallback(false);
    reader.SetBasePath(HyphenationWords::kSettingsBasePath);
    return IniFile::Trim(reader.ReadString(HyphenationWords::kSettingsSection,
                                            HyphenationWords::kSettingsKey, ""));
}

} // namespace

std::string HyphenationWords::ConfiguredPath(const ConfigPaths& paths)
{
    // The machine-wide setting counts first; the user's own is the fallback
    // when the machine names no file that exists (a folder or a device named
    // by mistake is no word list either).
    const std::string machine = PathIn(paths, SettingsReader::Scope::Machine);
    if (IsRegularFile(machine)) {
        return machine;
    }
    const std::string user = PathIn(paths, SettingsReader::Scope::User);
    return IsRegularFile(user) ? user : std::string();
}

HyphenationWords HyphenationWords::FromSettings(const ConfigPaths& paths)
{
    const std::string path = ConfiguredPath(paths);
    if (!path.empty())
        return FromFile(path);
    const std::string shipped = ShippedDataFile(kShippedFile);
    return shipped.empty() ? HyphenationWords() : FromFile(shipped);
}

std::shared_ptr<const HyphenationWords> HyphenationWords::None()
{
    // One empty list serves every layout without hyphenation; being
    // immutable, it is shared by every thread.
    static const std::shared_ptr<const HyphenationWords> none = std::make_shared<const HyphenationWords>();
    return none;
}

std::shared_ptr<const HyphenationWords> HyphenationWords::Share(HyphenationWords words)
{
    return std::make_shared<const HyphenationWords>(std::move(words));
}

HyphenationWords HyphenationWords::FromFile(const std::string& path)
{
    HyphenationWords words;
    // Read what can be read; a read error part way keeps the lines before it.
    std::string bytes;
    if (!ReadWholeFile(path, bytes) && bytes.empty()) {
        return words;
    }
    // The encoding is decided for the whole file, so that one stray byte does
    // not turn the rest into a different code page line by line.
    std::string text = ToUtf8(bytes);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        words.AddLine(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

void HyphenationWords::AddLine(std::string_view line)
{
    std::string hyphenated = ToUpperAnsi(IniFile::Trim(std::string(line)));
    std::string plain;
    for (char c : hyphenated) {
        if (c != '-') {
            plain.push_back(c);
        }
    }
    if (plain.empty()) {
        return;
    }
    firstIndex_.try_emplace(plain, static_cast<int>(plain_.size()));
    plain_.push_back(std::move(plain));
    hyphenated_.push_back(std::move(hyphenated));
}

const std::string* HyphenationWords::FindPattern(std::string_view word) const
{
    const auto it = firstIndex_.find(std::string(word));
    return it == firstIndex_.end() ? nullptr : &hyphenated_[it->second];
}

} // namespace orvex
