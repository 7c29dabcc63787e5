#include "inventory/ClassificationMarking.h"

#include "platform/IniFile.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace orvex::classification {

namespace {

struct Base {
    std::string_view upper;
    int rank;
    std::string_view section; ///< its section in the marking table
};

// In the order the marking lists them: German levels, then NATO ones.
constexpr std::array<Base, 8> kBases{{
    {"OFFEN", 0, "[Offen]"},
    {"VS-NFD", 1, "[VS-NfD]"},
    {"VS-VERTR.", 2, "[VS-Vertr.]"},
    {"GEHEIM", 3, "[Geheim]"},
    {"UNCLASSIFIED", 0, "[Unclassified]"},
    {"NATO-RESTRICTED", 1, "[NATO-Restricted]"},
    {"NC", 2, "[NC]"},
    {"NS", 3, "[NS]"},
}};
constexpr std::array<std::string_view, 3> kSuffixes{" KRYPTO", " CCI", " O.A.O."};
// The suffixes as the rules write them after a marking.
constexpr std::array<std::string_view, 3> kSuffixTexts{" KRYPTO", " CCI", " o.A.o."};

// "r,g,b" with three numbers from 0 to 255; none for anything else.
std::optional<Color> ParseColor(const std::string& text)
{
    int parts[3];
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(',', at) : text.size();
        if (end == std::string::npos)
            return std::nullopt;
        const std::string part = IniFile::Trim(text.substr(at, end - at));
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        parts[i] = std::stoi(part);
        if (parts[i] > 255)
            return std::nullopt;
        at = end + 1;
    }
    return MakeColor(parts[0], parts[1], parts[2]);
}

// The index of the level's base in kBases, or kBases.size() when it has
// none; the level in capitals goes to `upper`, the index of its suffix in
// kSuffixes (kSuffixes.size() for none) to `suffix`.
std::size_t BaseOf(std::string_view level, std::string& upper, std::size_t* suffix = nullptr)
{
    upper = ToUpperAnsi(IniFile::Trim(std::string(level)));
    std::string_view base = upper;
    std::size_t found = kSuffixes.size();
    for (std::size_t s = 0; s < kSuffixes.size(); ++s) {
        if (base.size() > kSuffixes[s].size() && base.ends_with(kSuffixes[s])) {
            base.remove_suffix(kSuffixes[s].size());
            found = s;
            break;
        }
    }
    if (suffix)
        *suffix = found;
    for (std::size_t i = 0; i < kBases.size(); ++i)
        if (kBases[i].upper == base)
            return i;
    return kBases.size();
}

} // namespace

int Rank(std::string_view level)
{
    std::string upper;
    const std::size_t base = BaseOf(level, upper);
    if (upper.empty())
        return -1;
    return base < kBases.size() ? kBases[base].rank : kHighestRank;
}

PageMarking Marking(const std::vector<InventoryRow>& rows, const std::string& table)
{
    // (base index, text in capitals, suffix index) of every level of the
    // highest rank.
    std::vector<std::tuple<std::size_t, std::string, std::size_t>> highest;
    int rank = 0;
    for (const InventoryRow& row : rows) {
        std::string upper;
        std::size_t suffix = 0;
        const std::size_t base = BaseOf(row.classification, upper, &suffix);
        if (upper.empty())
            continue;
        const int r = base < kBases.size() ? kBases[base].rank : kHighestRank;
        if (r < rank || r == 0)
            continue;
        if (r > rank) {
            rank = r;
            highest.clear();
        }
        highest.emplace_back(base, std::move(upper), suffix);
    }
    std::sort(highest.begin(), highest.end());
    highest.erase(std::unique(highest.begin(), highest.end()), highest.end());
    PageMarking marking;
    for (const auto& [base, upper, suffix] : highest) {
        if (!marking.text.empty())
            marking.text += " / ";
        const std::string section = base < kBases.size() ? std::string(kBases[base].section) : std::string();
        const std::string text = section.empty() ? std::string() : IniFile::ValueIn(table, section, "TEXT");
        if (text.empty()) {
            marking.text += upper;
        } else {
            marking.text += text;
            if (suffix < kSuffixTexts.size())
                marking.text += kSuffixTexts[suffix];
        }
        if (!marking.color && !section.empty())
            marking.color = ParseColor(IniFile::ValueIn(table, section, "FARBE"));
    }
    return marking;
}

} // namespace orvex::classification
