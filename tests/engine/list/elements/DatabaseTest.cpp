/*
 * Fills a Database and its three DatabaseSection parts, saves them as a ScriptSaveObject tree and
 * loads them back. Values enter through setters or through Load on parsed script text, and are
 * checked through getters or through the attribute list of the saved node. Load returns 0 on
 * success and 3 for a wrong number of values; the tests also pin what a section still holds after
 * such a stop. Expected fields are pairs with the value first and the key second, the same order
 * as the arguments of SetField.
 */
#include "ElementTestSupport.h"
#include "list/elements/Database.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Fields = std::vector<DatabaseSection::Field>;
using Attrs = std::vector<std::pair<std::string, std::vector<std::string>>>;

TEST(DatabaseTest, NewSectionsAreEmptyAndSaveWithoutFields)
{
    Database db;
    ScriptSaveObject node("Database", "1.0");
    db.Save(node);
    // ASSERT ends the test here, because the loop below reads children 0 to 2 by index. The footer
    // is written before the list.
    ASSERT_EQ(node.GetObjectCount(), 3);
    const char* order[] = {"HeaderDatabase", "FooterDatabase", "ListDatabase"};
    for (int i = 0; i < 3; ++i) {
        const ScriptSaveObject& child = node.GetObject(i);
        EXPECT_EQ(child.GetKeyword(), order[i]);
        EXPECT_EQ(child.GetVersion(), "1.0");
        // The five single clauses are written even when unset, each with one empty value, while
        // Field appears once per entry and so is absent here.
        EXPECT_EQ(test::AttributesOf(child),
                  (Attrs{{"Order", {""}}, {"Where", {""}}, {"Group", {""}}, {"ItemDataField", {""}}, {"From", {""}}}));
    }
}

// The second argument is the key. "c" finds K1 at index 0 and overwrites "a" there, so K1 stays
// ahead of K2; "k1" differs in case, matches nothing and is appended as a third entry.
TEST(DatabaseTest, SetFieldReplacesByExactKeyInPlace)
{
    DatabaseSection s;
    s.SetField("a", "K1");
    s.SetField("b", "K2");
    s.SetField("c", "K1");
    s.SetField("d", "k1");
    EXPECT_EQ(s.GetFields(), (Fields{{"c", "K1"}, {"b", "K2"}, {"d", "k1"}}));
}

// The setters run in a different order from the expected output: From is set first but written
// fifth. The clause order is fixed by Save, and only the Field lines follow the order of
// insertion.
TEST(DatabaseTest, SectionWritesItsClausesInOrder)
{
    DatabaseSection s;
    s.SetFrom("Inventar");
    s.SetWhere("GGrad = 'Geheim'");
    s.SetOrder("Pfad, Name");
    s.SetGroup("Typ");
    s.SetItemDataField("Nr");
    s.SetField("Name", "Dateiname_IDV");
    s.SetField("Groesse", "Groesse_IDV");
    ScriptSaveObject node("ListDatabase", "1.0");
    s.Save(node);
    EXPECT_EQ(test::AttributesOf(node), (Attrs{
                                            {"Order", {"Pfad, Name"}},
                                            {"Where", {"GGrad = 'Geheim'"}},
                                            {"Group", {"Typ"}},
                                            {"ItemDataField", {"Nr"}},
                                            {"From", {"Inventar"}},
                                            {"Field", {"Name", "Dateiname_IDV"}},
                                            {"Field", {"Groesse", "Groesse_IDV"}},
                                        }));
}

TEST(DatabaseTest, LoadAddsToWhatTheSectionHolds)
{
    // The lower-case "from" is still recognised, and the unknown attribute "Other" is skipped
    // without turning the result into an error.
    auto node = test::ElementNode("ListDatabase", "1.0",
                                  "from(Tabelle);\nField(x,K2);\nField(y,K1);\nField(z,K2);\nOther(1);\n");
    DatabaseSection s;
    // Both values are set before Load to show that it does not clear the section: the text has no
    // Where line, so "bleibt" survives.
    s.SetWhere("bleibt");
    s.SetField("alt", "K1");
    ASSERT_EQ(s.Load(*node, test::Quiet()), 0);
    EXPECT_EQ(s.GetFrom(), "Tabelle");
    EXPECT_EQ(s.GetWhere(), "bleibt");
    // K1 keeps its place and takes the later value; K2 keeps the place of its
    // first occurrence and the value of the last.
    EXPECT_EQ(s.GetFields(), (Fields{{"y", "K1"}, {"z", "K2"}}));
}

TEST(DatabaseTest, WrongValueCountGivesThree)
{
    // Field takes exactly two values and the other clauses exactly one, so Field is tried with one
    // too few and one too many.
    for (const char* bad : {"Field(nur);", "Field(a,b,c);", "From(a,b);", "Where(a,b);", "Order(a,b);",
                            "Group(a,b);", "ItemDataField(a,b);"}) {
        test::RecordingNotifier notifier;
        // The bad line stands between two good ones. Where stays empty because reading ends at the
        // bad line and never reaches "danach"; for the bad Where itself it also shows that neither
        // of its values is taken.
        auto node = test::ElementNode("ListDatabase", "1.0", std::string("From(vorher);\n") + bad + "\nWhere(danach);\n");
        DatabaseSection s;
        EXPECT_EQ(s.Load(*node, notifier), 3) << bad;
        EXPECT_EQ(s.GetWhere(), "") << bad;
        ASSERT_EQ(notifier.traces.size(), 1u);
        EXPECT_EQ(notifier.traces[0].second, "Unbekannte Menge Parameter");
    }
}

TEST(DatabaseTest, RoundTripsEverySectionThroughTheTextForm)
{
    Database db;
    db.HeaderSource().SetFrom("Kopf");
    db.HeaderSource().SetField("Firma", "FIRMA_HD");
    db.ListSource().SetFrom("Liste");
    // Comma, blank and parentheses also structure the script text, so this value comes back whole
    // only if the writer and reader keep it apart from the syntax around it.
    db.ListSource().SetWhere("a, b (c)");
    db.ListSource().SetField("1", "A");
    db.ListSource().SetField("2", "B");
    db.FooterSource().SetOrder("Seite");

    ScriptSaveObject node("Database", "1.0");
    db.Save(node);
    ScriptSaveObject reread;
    ASSERT_EQ(reread.LoadText(node.SaveText(), test::Quiet()), 0);
    Database back;
    ASSERT_EQ(back.Load(reread, test::Quiet()), 0);
    EXPECT_EQ(back.HeaderSource().GetFrom(), "Kopf");
    EXPECT_EQ(back.HeaderSource().GetFields(), (Fields{{"Firma", "FIRMA_HD"}}));
    EXPECT_EQ(back.ListSource().GetFrom(), "Liste");
    EXPECT_EQ(back.ListSource().GetWhere(), "a, b (c)");
    EXPECT_EQ(back.ListSource().GetFields(), (Fields{{"1", "A"}, {"2", "B"}}));
    EXPECT_EQ(back.FooterSource().GetOrder(), "Seite");
    EXPECT_TRUE(back.FooterSource().GetFields().empty());

    // Saving the reloaded database and comparing the whole text also covers clauses that the
    // getters above do not look at, such as the order of the list section.
    ScriptSaveObject again("Database", "1.0");
    back.Save(again);
    EXPECT_EQ(again.SaveText(), node.SaveText());
}

// The children are matched by keyword without regard to case and in any order, and the unknown one
// is passed over. Field(1) lacks its key, so Load returns 3 at the header: From(H), read just
// before, stays in place, and the footer after it is not read.
TEST(DatabaseTest, LoadDispatchesChildrenByKeywordAndStopsAtAnError)
{
    auto node = test::ParseNode("Database[1.0]\n{\n"
                                "  listdatabase [1.0]\n  {\n    From(L);\n  }\n"
                                "  Unknown[1.0]\n  {\n    From(X);\n  }\n"
                                "  HeaderDatabase[1.0]\n  {\n    From(H);\n    Field(1);\n  }\n"
                                "  FooterDatabase[1.0]\n  {\n    From(F);\n  }\n"
                                "}\n");
    test::RecordingNotifier notifier;
    Database db;
    EXPECT_EQ(db.Load(*node, notifier), 3);
    EXPECT_EQ(db.ListSource().GetFrom(), "L");
    EXPECT_EQ(db.HeaderSource().GetFrom(), "H");
    EXPECT_EQ(db.FooterSource().GetFrom(), "") << "not read after the error";
}

} // namespace
} // namespace orvex
