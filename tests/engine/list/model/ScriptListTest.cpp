/*
 * Exercises ScriptList from loading to saving: layouts come from the shipped file, from temporary
 * files or from text assembled in memory, and are then queried, edited, saved and read back. The
 * builders nest, with Text giving one element, Band wrapping children in a keyword block and
 * Layout putting bands under the root keyword. The result goes either through
 * ScriptSaveObject::LoadText and Load, or onto disk and through LoadFile. LoadFile reports by its
 * return code, while Load returns nothing the tests use, so its outcome is read from the document,
 * the notifier and the owner's counter.
 */
#include "list/elements/HFElement.h"
#include "list/model/ListArchive.h"
#include "list/model/ScriptList.h"
#include "script/ScriptSaveObject.h"
#include "support/WriteFaultLoop.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace orvex;
using orvex::test::TempDir;

namespace {

// Tests below depend on this file's content, among other things its eight columns and its page
// width of 21000, so an edit to the shipped layout has to be matched here.
const std::string kShippedLayout = std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";

// The position is pasted in as raw text, not as four numbers, so a test can also produce a faulty
// element, as with "1,2,3". Nothing is escaped: a parenthesis in an argument would change the
// structure of the script. The default text "x" lets a test see whether an element was left
// untouched.
std::string Text(const std::string& name, const std::string& position, const std::string& text = "x")
{
    return "HFText[1.1]\r\n{\r\nText(" + text + ");\r\nPosition(" + position + ");\r\nObjectName(" + name
        + ");\r\n}\r\n";
}

// The children must bring their own line ends, because the closing brace follows them directly.
std::string Band(const char* keyword, const std::string& children)
{
    return std::string(keyword) + "[1.0]\r\n{\r\n" + children + "}\r\n";
}

// The hit test depends on these numbers. The border is 100 left, 200 top, 300 right and 400
// bottom, so the header band starts at (100, 200) and the footer band at 30000 - 400 - 1000 =
// 28600.
const std::string kSettings = Band("Papersettings", "PageSize(20000,30000);\r\nPageBorder(100,200,300,400);\r\n"
                                                    "HeaderSize(3000);\r\nFooterSize(1000);\r\n");
// One header followed by one empty column block makes a single column, not two.
const std::string kList = Band("PaperList", "ListHeader[1.1]\r\n{\r\nName(Dateiname_IDV);\r\nText(Datei);\r\n"
                                            "Size(4000,600);\r\n}\r\nListColumn[1.1]\r\n{\r\n}\r\n");

std::string Layout(const std::string& children) { return Band("ScriptList", children); }

// Looks at the direct children only and keeps their order, which is what the test of the fixed
// save order compares.
std::vector<std::string> ChildKeywords(const ScriptSaveObject& node)
{
    std::vector<std::string> keywords;
    for (int i = 0; i < node.GetObjectCount(); ++i)
        keywords.push_back(node.GetObject(i).GetKeyword());
    return keywords;
}

// The document gets a plain pointer to this owner, so the owner has to stay alive for as long as
// Load may call it.
class CountingOwner : public ScriptList::Owner {
public:
    void OnNotALayout() override { ++notALayout; }
    int notALayout = 0;
};

} // namespace

// Guards the names that link the shipped layout to the code that fills it. A renamed column or
// header element would still load without an error, so only these lists of names reveal the
// change.
TEST(ScriptListShippedLayout, LoadsWithEveryFieldAndHeaderNameTheInventoryFills)
{
    test::RecordingNotifier notifier;
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), notifier), 0);
    // The message reads front() only when the expectation fails, that is when there is at least
    // one trace. On success it is not evaluated, so the empty list does no harm.
    EXPECT_TRUE(notifier.traces.empty()) << notifier.traces.front().second;

    const Papersettings& settings = document.PageSettings();
    EXPECT_EQ(settings.GetPageWidth(), 21000);
    EXPECT_EQ(settings.GetPageHeight(), 29700);

    const PaperList& list = document.GetList();
    std::set<std::string> fields;
    // Starts at 1 because column 0 holds the running number and not a field. Its name is checked
    // separately below to be none of the fields.
    for (int c = 1; c < list.GetColumnCount(); ++c) {
        fields.insert(list.GetHeader(c).name);
        EXPECT_FALSE(list.GetHeader(c).text.empty());
        EXPECT_GT(list.GetHeader(c).width, 0);
    }
    // The whole set is compared, so an additional field fails as well as a missing one. The header
    // elements further down are looked up one by one instead, so the layout may contain more of
    // those.
    EXPECT_EQ(fields, (std::set<std::string>{"Bezeichnung_IDV", "Dateiname_IDV", "Groesse_IDV", "Dateityp_IDV",
                                             "ErstellDatum_IDV", "GGrad_IDV", "Bemerkung_IDV"}));
    ASSERT_GT(list.GetColumnCount(), 0);
    EXPECT_EQ(fields.count(list.GetHeader(0).name), 0u) << "the first column takes the running number";

    std::set<std::string> names;
    for (const auto& element : document.HeaderElements())
        names.insert(element->GetObjectName());
    for (const char* name : {"FIRMA_GESAMTBLOCK_HD", "FIRMA_LOGO_HD", "USER_NAME_HD", "USER_TELEFON_HD",
                             "USER_FAX_HD", "USER_EMAIL_HD", "USER_WWW_HD", "ERSTELLER_DT_HD", "TGBNR_HD",
                             "AUSFNR_HD", "DATUM_HD", "NAME_DT_HD"})
        EXPECT_EQ(names.count(name), 1u) << name;

    std::set<std::string> footer;
    for (const auto& element : document.FooterElements())
        footer.insert(element->GetText());
    // Loading keeps %C and %M as they are in the element's text; nothing is put in their place at
    // this stage.
    EXPECT_EQ(footer.count("Seite %C von %M"), 1u);
}

// The first comparison requires the shipped file to be written exactly as SaveFile writes, line
// ends and order included, so a hand edit of the file in another style fails here. The second pass
// shows that the saved file loads and saves to the same bytes again.
TEST(ScriptListShippedLayout, SavesBackToTheSameBytes)
{
    TempDir dir;
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), test::Quiet()), 0);
    ASSERT_EQ(document.SaveFile(dir.File("first.scl"), test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(dir.File("first.scl")), test::ReadFile(kShippedLayout));

    ScriptList again{test::ShippedWords()};
    ASSERT_EQ(again.LoadFile(dir.File("first.scl"), test::TempFolder(), test::Quiet()), 0);
    ASSERT_EQ(again.SaveFile(dir.File("second.scl"), test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(dir.File("second.scl")), test::ReadFile(dir.File("first.scl")));
}

// The input has the list first, an unknown band next, then the header and the settings last. None
// of this order survives saving, and the unknown band is not written back.
TEST(ScriptListLoad, ChildrenInAnyOrderAreReadAndSavedInTheFixedOrder)
{
    ScriptSaveObject node;
    ASSERT_EQ(node.LoadText(Layout(kList + Band("Unbekannt", "A(1);\r\n")
                                   + Band("PaperHeader", Text("A_HD", "0,0,10,10") + Band("HFWolke", "Text(y);\r\n")
                                                             + Text("B_HD", "0,0,20,20"))
                                   + kSettings), test::Quiet()),
              0);
    ScriptList document{test::ShippedWords()};
    document.Load(node, true, test::Quiet());
    EXPECT_EQ(document.PageSettings().GetPageWidth(), 20000);
    ASSERT_EQ(document.GetList().GetColumnCount(), 1);
    // Row -1 addresses the column header, so this reads the Text of the ListHeader block.
    EXPECT_EQ(document.GetList().GetCellText(0, -1), "Datei");
    ASSERT_EQ(document.HeaderElements().size(), 2u) << "the unknown element between the texts is skipped";
    EXPECT_EQ(document.HeaderElements()[0]->GetObjectName(), "A_HD");
    EXPECT_EQ(document.HeaderElements()[1]->GetObjectName(), "B_HD");

    const auto saved = document.Save();
    EXPECT_EQ(saved->GetKeyword(), "ScriptList");
    EXPECT_EQ(saved->GetVersion(), "1.0");
    // The footer and the database are written although the input had neither, so a saved layout
    // has all five parts.
    EXPECT_EQ(ChildKeywords(*saved),
              (std::vector<std::string>{"Papersettings", "PaperHeader", "PaperFooter", "Database", "PaperList"}));
    for (int i = 0; i < saved->GetObjectCount(); ++i)
        EXPECT_EQ(saved->GetObject(i).GetVersion(), "1.0");
}

// The second header element has three position values instead of four. That ends the reading of
// its band and of the whole layout, so the order of the bands matters here: settings and list
// stand behind the header and keep their defaults.
TEST(ScriptListLoad, FailingChildEndsReadingButKeepsWhatCameBefore)
{
    test::RecordingNotifier notifier;
    TempDir dir;
    const std::string path = dir.Write(
        "partial.scl", Layout(Band("PaperHeader", Text("A_HD", "0,0,1,1") + Text("B_HD", "1,2,3"))
                              + Band("Papersettings", "PageSize(1000,2000);\r\nPageBorder(1,2,3);\r\n") + kList));
    ScriptList document{test::ShippedWords()};
    EXPECT_EQ(document.LoadFile(path, test::TempFolder(), notifier), 0) << "inner codes are not passed on";
    ASSERT_EQ(document.HeaderElements().size(), 1u) << "the faulty element is dropped";
    EXPECT_EQ(document.PageSettings().GetPageWidth(), Papersettings::kDefaultPageWidth)
        << "not reached: the header band stopped the reading";
    EXPECT_EQ(document.GetList().GetColumnCount(), 0);
    EXPECT_FALSE(notifier.traces.empty());
}

// The three failures are told apart by the code: -1 for a file that cannot be found, 1 for a
// script that does not parse, 2 for a valid script with another root keyword. Only the last one
// shows a message to the user.
TEST(ScriptListLoad, FilesThatAreNoLayoutLeaveTheDocumentAlone)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string content; // empty: no file at all
        int result;
        bool message;
    };
    // The syntax error is the missing parenthesis after PageSize(1,2.
    const Case cases[] = {
        {"missing", "", -1, false},
        {"syntax error", "ScriptList[1.0]\r\n{\r\nPapersettings[1.0]\r\n{\r\nPageSize(1,2;\r\n}\r\n}\r\n", 1, false},
        {"other root", "ExportDVInhalt[1.0]\r\n{\r\n}\r\n", 2, true},
    };
    for (const Case& c : cases) {
        test::RecordingNotifier notifier;
        const std::string path =
            c.content.empty() ? dir.File("missing.scl") : dir.Write(std::string(c.name) + ".scl", c.content);
        ScriptList document{test::ShippedWords()};
        // A good layout is loaded first, so that the checks below can tell an untouched document
        // from one that was cleared or partly overwritten. The same notifier serves both loads, so
        // this one must not produce a message either.
        ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), notifier), 0);
        EXPECT_EQ(document.LoadFile(path, test::TempFolder(), notifier), c.result) << c.name;
        EXPECT_EQ(document.GetList().GetColumnCount(), 8) << c.name;
        EXPECT_EQ(document.PageSettings().GetPageWidth(), 21000) << c.name;
        if (c.message)
            EXPECT_EQ(notifier.messages,
                      (std::vector<std::string>{"Die Datei " + path + " ist keine gültige Listenbeschreibung"}));
        else
            EXPECT_TRUE(notifier.messages.empty()) << c.name;
    }
}

// Load tells the owner about a wrong root keyword whatever the create flag is. The flag decides
// whether the old content survives: false leaves the eight columns, true has emptied the document
// before the keyword is rejected.
TEST(ScriptListLoad, NodeThatIsNoScriptListLoadsNothing)
{
    ScriptList document{test::ShippedWords()};
    CountingOwner owner;
    document.SetOwner(&owner);
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), test::Quiet()), 0);
    ScriptSaveObject other("ExportDVInhalt", "1.0");
    document.Load(other, false, test::Quiet());
    EXPECT_EQ(owner.notALayout, 1);
    EXPECT_EQ(document.GetList().GetColumnCount(), 8);
    document.Load(other, true, test::Quiet());
    EXPECT_EQ(owner.notALayout, 2);
    EXPECT_EQ(document.GetList().GetColumnCount(), 0) << "create clears first";
    EXPECT_TRUE(document.HeaderElements().empty());
}

TEST(ScriptListLoad, ReloadingASnapshotIntoTheKeptColumnsRestoresTheLayout)
{
    // What the page view does around a print job.
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), test::Quiet()), 0);
    // The row is not part of the layout. It is added to show that loading without create replaces
    // the headers and leaves the data alone.
    document.GetList().AddRow("1.");
    const auto snapshot = document.Save();
    const std::size_t elements = document.HeaderElements().size();

    // The row comes first here, while GetCellText takes the column first: both this call and
    // GetCellText(2, -1) below mean the header of column 2.
    document.GetList().SetCell(-1, 2, "geändert");
    document.GetList().GetHeader(2).width = 1;
    // With both bands emptied, the final count can only match if the snapshot brought the elements
    // back.
    document.HeaderElements().clear();
    document.FooterElements().clear();
    document.Load(*snapshot, false, test::Quiet());

    EXPECT_EQ(document.GetList().GetColumnCount(), 8);
    EXPECT_EQ(document.GetList().GetRowCount(), 1) << "rows stay";
    EXPECT_NE(document.GetList().GetCellText(2, -1), "geändert");
    EXPECT_GT(document.GetList().GetHeader(2).width, 1);
    EXPECT_EQ(document.HeaderElements().size(), elements);
}

// The marker has 13 characters. "[LISTARCH" has 9, so a file shorter than the marker is covered,
// and a file that does not exist gives false instead of an error.
TEST(ScriptListLoad, ListArchiveIsRecognisedByItsMarker)
{
    TempDir dir;
    EXPECT_TRUE(IsListArchive(dir.Write("liste.lar", std::string("[LISTARCHIVE]") + std::string(4, '\0'))));
    EXPECT_FALSE(IsListArchive(kShippedLayout));
    EXPECT_FALSE(IsListArchive(dir.Write("short", "[LISTARCH")));
    EXPECT_FALSE(IsListArchive(dir.Path() + "/fehlt"));
}

// Names are matched without regard to case: "Datum_hd" reaches DATUM_HD, datum_hd and Datum_HD
// across both bands, while Name_HD keeps its "x".
TEST(ScriptList, SetHeaderValueServesEveryMatchInHeaderAndFooter)
{
    ScriptSaveObject node;
    ASSERT_EQ(node.LoadText(Layout(Band("PaperHeader", Text("DATUM_HD", "0,0,1,1") + Text("Name_HD", "0,0,1,1")
                                                           + Text("datum_hd", "0,0,1,1"))
                                   + Band("PaperFooter", Text("Datum_HD", "0,0,1,1"))), test::Quiet()),
              0);
    ScriptList document{test::ShippedWords()};
    document.Load(node, true, test::Quiet());
    document.SetHeaderValue("Datum_hd", "18.12.2024");
    EXPECT_EQ(document.HeaderElements()[0]->GetText(), "18.12.2024");
    EXPECT_EQ(document.HeaderElements()[1]->GetText(), "x");
    EXPECT_EQ(document.HeaderElements()[2]->GetText(), "18.12.2024");
    EXPECT_EQ(document.FooterElements()[0]->GetText(), "18.12.2024");
}

TEST(ScriptList, FindElementAtFindsTheLastDrawnElementWithinFourPixels)
{
    // Header band from (100, 200), footer band from (100, 28600) on a page of
    // 20000 x 30000 with border 100/200/300/400.
    ScriptSaveObject node;
    ASSERT_EQ(node.LoadText(Layout(kSettings + Band("PaperHeader", Text("UNTEN", "0,0,1000,1000")
                                                                      + Text("OBEN", "500,500,2000,1500"))
                                   + Band("PaperFooter", Text("FUSS", "0,0,1000,500"))), test::Quiet()),
              0);
    ScriptList document{test::ShippedWords()};
    document.Load(node, true, test::Quiet());
    // The settings are copied out, changed and set again as a whole; changing the copy alone has
    // no effect on the document.
    Papersettings zoomed;
    document.GetPageSettings(zoomed);
    zoomed.SetScale(10.0, 20.0); // four pixels: 40 units across, 80 down
    document.SetPageSettings(zoomed);

    const auto nameAt = [&](int x, int y) {
        const HFElement* element = document.FindElementAt(x, y);
        return element ? element->GetObjectName() : std::string("-");
    };
    // (700, 700) lies in both elements, since UNTEN covers 0 to 1000 and OBEN starts at 500. The
    // later one in the list wins. (300, 300) is outside OBEN even with the tolerance, which
    // reaches left only to 500 - 40 = 460.
    EXPECT_EQ(nameAt(100 + 700, 200 + 700), "OBEN");
    EXPECT_EQ(nameAt(100 + 300, 200 + 300), "UNTEN");
    // The widened right edge is 2000 + 40 = 2040 and no longer belongs to the element, so 2039
    // hits and 2040 misses. Downwards the limit is 1500 + 80 = 1580, so 1579 still hits.
    EXPECT_EQ(nameAt(100 + 2039, 200 + 1000), "OBEN");
    EXPECT_EQ(nameAt(100 + 2040, 200 + 1000), "-");
    EXPECT_EQ(nameAt(100 + 1500, 200 + 1579), "OBEN");
    EXPECT_EQ(nameAt(100 + 500, 28600 + 100), "FUSS");
    EXPECT_EQ(nameAt(100 + 500, 15000), "-");

    // A band that is switched off cannot be hit, although its elements remain in the document.
    zoomed.SetHeaderEnable(false);
    document.SetPageSettings(zoomed);
    EXPECT_EQ(nameAt(100 + 700, 200 + 700), "-");

    const HFElement* footer = document.FooterElements()[0].get();
    // The element's own rectangle 0,0,1000,500 is moved by the origin of the footer band, (100,
    // 28600). A null element gives an empty rectangle.
    EXPECT_EQ(document.GetElementRect(footer), (Rect{100, 28600, 1100, 29100}));
    HFElement* stranger = nullptr;
    EXPECT_EQ(document.GetElementRect(stranger), Rect{});
}

TEST(ScriptList, ClearAndInvalidateLayout)
{
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), test::Quiet()), 0);
    document.GetDatabase().ListSource().SetFrom("Tabelle");
    // Only a change of the two counters is checked, not by how much they move.
    const std::uint64_t revision = document.Revision();
    const std::uint64_t sizes = document.GetList().SizesRevision();

    // Layouts made before are stale, their headers measured anew.
    document.InvalidateLayout();
    EXPECT_NE(document.Revision(), revision);
    EXPECT_NE(document.GetList().SizesRevision(), sizes);

    document.Clear();
    EXPECT_TRUE(document.HeaderElements().empty());
    EXPECT_TRUE(document.FooterElements().empty());
    EXPECT_EQ(document.GetList().GetColumnCount(), 0);
    EXPECT_EQ(document.PageSettings().GetPageWidth(), Papersettings::kDefaultPageWidth);
    EXPECT_EQ(document.GetDatabase().ListSource().GetFrom(), "Tabelle") << "the data source stays";
}

// The path holds old content before the first attempt, so there is something to preserve. The save
// is handed over as a callback that takes the faults, which lets the helper run it under write
// errors.
TEST(ScriptList, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    TempDir dir;
    ScriptList document{test::ShippedWords()};
    ASSERT_EQ(document.LoadFile(kShippedLayout, test::TempFolder(), test::Quiet()), 0);
    const std::string path = dir.Write("layout.scl", "alte Liste");
    test::FailEveryWrite(path, [&](WriteFaults& faults) { return document.SaveFile(path, test::Quiet(), &faults); });

    const SaveResult noFolder = document.SaveFile(dir.File("fehlt/layout.scl"), test::Quiet());
    // An empty result means success, so the test must stop here before it reads the message
    // through it.
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->message, "Die Listenbeschreibung konnte nicht unter " + dir.File("fehlt/layout.scl")
                                     + " gespeichert werden: nicht vorhanden. Eine vorhandene Datei bleibt unverändert.");
}
