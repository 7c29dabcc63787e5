#include "inventory/ClassificationMarking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

TEST(ClassificationMarking, EveryLevelOfTheLevelBoxHasItsRank)
{
    // Every suggestion of the classification dialog's level box.
    const struct {
        const char* level;
        int rank;
    } cases[] = {
        {"Offen", 0},           {"Unclassified", 0},     {"VS-NfD", 1},          {"VS-NfD KRYPTO", 1},
        {"NATO-Restricted", 1}, {"NATO-Restricted CCI", 1}, {"VS-Vertr.", 2},    {"VS-Vertr. KRYPTO", 2},
        {"VS-Vertr. o.A.o.", 2}, {"NC", 2},              {"NC CCI", 2},          {"Geheim", 3},
        {"Geheim KRYPTO", 3},   {"Geheim o.A.o.", 3},    {"NS", 3},              {"NS CCI", 3},
        // Case and surrounding blanks do not matter.
        {" vs-nfd ", 1},        {"GEHEIM", 3},
        // Texts that are no level of the table count as the highest.
        {"Streng geheim", 3},   {"VS-NfD Extra", 3},     {"KRYPTO", 3},
        {"", -1},               {"   ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classification::Rank(c.level), c.rank) << '"' << c.level << '"';
}

std::vector<InventoryRow> WithLevels(const std::vector<std::string>& levels)
{
    std::vector<InventoryRow> rows;
    for (const std::string& level : levels) {
        InventoryRow row;
        row.classification = level;
        rows.push_back(row);
    }
    return rows;
}

TEST(ClassificationMarking, TheMarkingNamesTheHighestLevelsOfTheWholeInventory)
{
    const struct {
        const char* what;
        std::vector<std::string> levels;
        const char* marking;
    } cases[] = {
        {"no levels", {"", ""}, ""},
        {"no rows", {}, ""},
        {"only rank 0", {"Offen", "Unclassified", ""}, ""},
        {"one level", {"", "VS-NfD", ""}, "VS-NFD"},
        {"the highest wins", {"VS-NfD", "Geheim", "VS-Vertr."}, "GEHEIM"},
        {"mixed systems of one rank, German first, suffix kept", {"NS CCI", "VS-NfD", "Geheim"}, "GEHEIM / NS CCI"},
        {"each level once, in capitals", {"geheim", "Geheim", "GEHEIM KRYPTO", "Geheim"}, "GEHEIM / GEHEIM KRYPTO"},
        {"rank 1 of both systems", {"NATO-Restricted", "VS-NfD", "Offen"}, "VS-NFD / NATO-RESTRICTED"},
        {"an unknown text is never understated", {"VS-NfD", "Streng geheim"}, "STRENG GEHEIM"},
        {"an unknown text joins the highest rank", {"Geheim", "Eigene Stufe"}, "GEHEIM / EIGENE STUFE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classification::Marking(WithLevels(c.levels)), c.marking) << c.what;
}

} // namespace
} // namespace orvex
