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
};

// In the order the marking lists them: German levels, then NATO ones.
constexpr std::array<Base, 8> kBases{{
    {"OFFEN", 0},
    {"VS-NFD", 1},
    {"VS-VERTR.", 2},
    {"GEHEIM", 3},
    {"UNCLASSIFIED", 0},
    {"NATO-RESTRICTED", 1},
    {"NC", 2},
    {"NS", 3},
}};
constexpr std::array<std::string_view, 3> kSuffixes{" KRYPTO", " CCI", " O.A.O."};

// The index of the level's base in kBases, or kBases.size() when it has
// none; the level in capitals goes to `upper`.
std::size_t BaseOf(std::string_view level, std::string& upper)
{
    upper = ToUpperAnsi(IniFile::Trim(std::string(level)));
    std::string_view base = upper;
    for (const std::string_view suffix : kSuffixes) {
        if (base.size() > suffix.size() && base.ends_with(suffix)) {
            base.remove_suffix(suffix.size());
            break;
        }
    }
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

std::string Marking(const std::vector<InventoryRow>& rows)
{
    // (base index, text in capitals) of every level of the highest rank.
    std::vector<std::tuple<std::size_t, std::string>> highest;
    int rank = 0;
    for (const InventoryRow& row : rows) {
        std::string upper;
        const std::size_t base = BaseOf(row.classification, upper);
        if (upper.empty())
            continue;
        const int r = base < kBases.size() ? kBases[base].rank : kHighestRank;
        if (r < rank || r == 0)
            continue;
        if (r > rank) {
            rank = r;
            highest.clear();
        }
        highest.emplace_back(base, std::move(upper));
    }
    std::sort(highest.begin(), highest.end());
    highest.erase(std::unique(highest.begin(), highest.end()), highest.end());
    std::string marking;
    for (const auto& [base, text] : highest) {
        if (!marking.empty())
            marking += " / ";
        marking += text;
    }
    return marking;
}

} // namespace orvex::classification
