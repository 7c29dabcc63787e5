#pragma once

#include "platform/ConfigPaths.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

/// The hyphenation word list: words with the points where a line may be
/// broken inside them, marked by "-" ("SIL-BEN-TREN-NUNG").
///
/// The file is plain text, one word per line (UTF-8, or Windows-1252 when it
/// is not valid UTF-8). Each line is trimmed of blanks at both ends and upper
/// cased; its plain form is the line without any "-". Lines whose plain form
/// is empty are skipped. The first entry of a plain word is the one that
/// counts.
///
/// The program reads its list once at start-up; every layout document then
/// shares that one list (std::shared_ptr<const HyphenationWords>), which
/// nothing changes any more, so that threads may read it side by side.
class HyphenationWords {
public:
    /// Where the word list is configured: key "Silbentrennung" in section
    /// "[Script]" of the shared Velmark settings, machine-wide first, then
    /// per user (see SettingsReader).
    static constexpr const char* kSettingsBasePath = "Velmark/Shared";
    static constexpr const char* kSettingsSection = "Script";
    static constexpr const char* kSettingsKey = "Silbentrennung";

    /// An empty list: hyphenation is not available.
    HyphenationWords() = default;

    /// The word list shipped with the program, used when no setting names one.
    static constexpr const char* kShippedFile = "Silbentrennung.txt";

    /// The list the settings below `paths` name; when no setting names an
    /// existing file, the shipped list (ShippedDataFile), else an empty
    /// list. Nothing is reported either way.
    static HyphenationWords FromSettings(const ConfigPaths& paths);
    /// The word list file the settings name: the machine-wide setting when
    /// it names an existing file, else the user's when that does; empty
    /// otherwise.
    static std::string ConfiguredPath(const ConfigPaths& paths);
    /// Reads the file at `path`; a file that cannot be read (or stops being
    /// readable part way) gives the words read up to there.
    static HyphenationWords FromFile(const std::string& path);

    /// The shared empty list: a layout without hyphenation.
    static std::shared_ptr<const HyphenationWords> None();
    /// `words` as the shared, immutable list the layouts take.
    static std::shared_ptr<const HyphenationWords> Share(HyphenationWords words);

    /// Takes one line of a word list file.
    void AddLine(std::string_view line);

    /// True when at least one word was taken.
    bool Available() const { return !plain_.empty(); }
    int Count() const { return static_cast<int>(plain_.size()); }
    /// Upper case, with "-" at the break points.
    const std::string& HyphenatedWord(int index) const { return hyphenated_.at(index); }
    /// Upper case, without any "-".
    const std::string& PlainWord(int index) const { return plain_.at(index); }

    /// The hyphenated form of the first entry whose plain word equals `word`
    /// exactly (callers pass it upper-cased); nullptr when there is none.
    const std::string* FindPattern(std::string_view word) const;

private:
    std::vector<std::string> hyphenated_;
    std::vector<std::string> plain_;
    std::unordered_map<std::string, int> firstIndex_;
};

} // namespace orvex
