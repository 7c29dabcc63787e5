/*
 * Tests how the classification levels of inventory rows become the one marking printed on a page.
 * Rank orders the levels; Marking keeps those of the highest rank, spells them with the help of a
 * marking table, joins them with " / " and adds a colour where the table gives one. The tests fix
 * the ranks first, then run the built-in table and an office's own table over small inventories.
 */
#include "inventory/ClassificationMarking.h"

#include "inventory/BuiltInLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

TEST(ClassificationMarking, EveryLevelOfTheLevelBoxHasItsRank)
{
    // Every suggestion of the classification dialog's level box.
    const struct {
        const char* level;
        // A suffix such as KRYPTO or CCI leaves the rank of its level unchanged, but an unknown
        // addition makes the whole text unknown: "VS-NfD KRYPTO" is 1, "VS-NfD Extra" is 3. Blank
        // text gets -1, below every level, so a row without a level cannot raise the marking.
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

// One row per level, in the given order. Only the classification is set, because the marking is to
// depend on nothing else.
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

TEST(ClassificationMarking, TheMarkingNamesTheHighestLevelsOfTheWholeInventoryUnabbreviated)
{
    const std::string shipped(BuiltInMarkingTable());
    const Color red = MakeColor(255, 0, 0);
    const struct {
        const char* what;
        std::vector<std::string> levels;
        // Levels below the highest rank drop out: "NS CCI", "VS-NfD" and "Geheim" have the ranks
        // 3, 1 and 3, so two are joined. Their order is not that of the rows, as "Geheim" is
        // printed first.
        const char* marking;
        // The colour comes from the table entry, not from the rank: "Streng geheim" has rank 3
        // like "Geheim" but no colour of its own.
        std::optional<Color> color;
    } cases[] = {
        {"no levels", {"", ""}, "", {}},
        {"no rows", {}, "", {}},
        {"only rank 0", {"Offen", "Unclassified", ""}, "", {}},
        {"VS-NfD", {"", "VS-NfD", ""}, "VS – NUR FÜR DEN DIENSTGEBRAUCH", {}},
        {"VS-Vertr.", {"VS-NfD", "vs-vertr."}, "VS – VERTRAULICH – amtlich geheim gehalten", {}},
        {"the highest wins, Geheim in red", {"VS-NfD", "Geheim", "VS-Vertr."}, "GEHEIM – amtlich geheim gehalten", red},
        {"NATO-Restricted", {"NATO-Restricted"}, "NATO RESTRICTED", {}},
        {"NC", {"NC", "Offen"}, "NATO CONFIDENTIAL", {}},
        {"NS in red", {"NS"}, "NATO SECRET", red},
        {"mixed systems of one rank, German first, suffix kept",
         {"NS CCI", "VS-NfD", "Geheim"},
         "GEHEIM – amtlich geheim gehalten / NATO SECRET CCI",
         red},
        {"each level once, suffixes as the rules write them",
         {"geheim", "Geheim", "GEHEIM O.A.O.", "Geheim krypto"},
         "GEHEIM – amtlich geheim gehalten / GEHEIM – amtlich geheim gehalten KRYPTO / "
         "GEHEIM – amtlich geheim gehalten o.A.o.",
         red},
        {"rank 1 of both systems", {"NATO-Restricted", "VS-NfD", "Offen"},
         "VS – NUR FÜR DEN DIENSTGEBRAUCH / NATO RESTRICTED", {}},
        {"an unknown text is never understated, in capitals as written", {"VS-NfD", "Streng geheim"}, "STRENG GEHEIM", {}},
        {"an unknown text joins the highest rank", {"Geheim", "Eigene Stufe"},
         "GEHEIM – amtlich geheim gehalten / EIGENE STUFE", red},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classification::Marking(WithLevels(c.levels), shipped),
                  (classification::PageMarking{c.marking, c.color}))
            << c.what;
}

TEST(ClassificationMarking, AnOfficesOwnTableSpellsTheLevels)
{
    // Its own text and colour; a level it leaves out, or gives no text, is
    // printed as written; a colour that is no "r,g,b" of bytes is none.
    const std::string table = "Eigene Regeln\n"
                              "[VS-NFD]\nTEXT=Nur für den Dienstgebrauch\nFARBE=0, 0, 200\n"
                              "[Geheim]\nFARBE=255,0,0\n"
                              "[NS]\nTEXT=NATO Secret\nFARBE=256,0,0\n"
                              "[NC]\nTEXT=NATO Confidential\nFARBE=1,2\n";
    // "VS-NfD KRYPTO" finds the section [VS-NFD] whatever the case and keeps its suffix. "Geheim"
    // has no TEXT yet still takes its FARBE, while NS gets no colour because 256 exceeds a byte,
    // and NC none because "1,2" has only two parts.
    const struct {
        std::vector<std::string> levels;
        classification::PageMarking marking;
    } cases[] = {
        {{"VS-NfD KRYPTO"}, {"Nur für den Dienstgebrauch KRYPTO", MakeColor(0, 0, 200)}},
        {{"VS-Vertr."}, {"VS-VERTR.", {}}},
        {{"Geheim"}, {"GEHEIM", MakeColor(255, 0, 0)}},
        {{"NS"}, {"NATO Secret", {}}},
        {{"NC"}, {"NATO Confidential", {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classification::Marking(WithLevels(c.levels), table), c.marking) << c.levels.front();
    EXPECT_EQ(classification::Marking(WithLevels({"Geheim"}), ""), (classification::PageMarking{"GEHEIM", {}}))
        << "no table: the levels in capitals";
}

} // namespace
} // namespace orvex
