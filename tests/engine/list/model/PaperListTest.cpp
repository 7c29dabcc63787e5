/*
 * Checks the list model without any drawing: loading and saving as script text, the order and
 * widths of columns, cell access, row marks and the geometry of the columns on a page. Most tests
 * fill the fixture's list with columns first and rows second, change it and read it back through
 * its getters. Columns are addressed by index in some calls and by display position in others, and
 * many expected values depend on that difference. Revision numbers are compared just for being
 * equal or different, not for a value.
 */
#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/ScriptTextSupport.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvex;

namespace {

// A "PaperList" object from the bodies of its children; "H:x" is a header
// named x with caption x, "C:n" a column of font size n, anything else a
// child of that keyword.
std::string PaperListText(const std::vector<std::string>& children, const std::string& attributes = "")
{
    // The attributes are put in as they are, ahead of the children, so a caller has to pass whole
    // lines ending in a semicolon and a line break.
    std::string text = "PaperList[1.0]\r\n{\r\n" + attributes;
    for (const std::string& child : children) {
        // "H:a" becomes a ListHeader with Name(a), Text(a) and a size of 1000 by 500; substr(2)
        // cuts off the prefix.
        if (child.starts_with("H:"))
            text += "ListHeader[1.1]\r\n{\r\nName(" + child.substr(2) + ");\r\nText(" + child.substr(2)
                + ");\r\nSize(1000,500);\r\n}\r\n";
        else if (child.starts_with("C:"))
            text += "ListColumn[1.1]\r\n{\r\nFontsize(" + child.substr(2) + ");\r\n}\r\n";
        else
            text += child + "[1.0]\r\n{\r\nText(x);\r\n}\r\n";
    }
    return text + "}\r\n";
}

class PaperListTest : public ::testing::Test {
protected:
    // Columns of the given widths (all 500 high), captions "c0", "c1", ...
    void MakeColumns(const std::vector<int>& widths)
    {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            // Meant for an empty list, where position i is the end. With columns already there,
            // the new ones would be inserted in front of them.
            const int index = list.InsertColumn(static_cast<int>(i));
            ListHeader& header = list.GetHeader(index);
            header.text = "c" + std::to_string(i);
            header.name = "Field" + std::to_string(i) + "_IDV";
            header.SetSize(widths[i], 500);
        }
    }
    // Row texts count from 1 and item data from 0: the third row reads "3." and carries 2. The
    // columns must exist beforehand, because the height is set cell by cell in the columns found.
    void AddRows(int count, std::uint32_t height)
    {
        for (int r = 0; r < count; ++r) {
            const int row = list.AddRow(std::to_string(r + 1) + ".", {.itemData = static_cast<std::uint32_t>(r)});
            for (int c = 0; c < list.GetColumnCount(); ++c)
                list.GetColumn(c).SetRowHeight(row, height);
        }
    }

    // The list goes on reading this object after construction: flags set here later change how
    // rows are marked. Declared first so that it is built before the list and outlives it.
    Papersettings settings;
    PaperList list{settings, test::ShippedWords()};
};

} // namespace

// --- Loading and saving ----------------------------------------------------

TEST_F(PaperListTest, ColumnWithoutItsHeaderStopsLoadingWithFour)
{
    test::RecordingNotifier notifier;
    // The third ListColumn has no third ListHeader to go with it. Load gives up there with 4 but
    // keeps the two pairs already complete.
    const auto node = test::ParseNode(PaperListText({"H:a", "H:b", "C:100", "C:200", "C:300"}));
    EXPECT_EQ(list.Load(*node, true, notifier), 4);
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetHeader(0).name, "a");
    EXPECT_EQ(list.GetHeader(1).name, "b");
    EXPECT_EQ(list.GetColumn(0).fontSize, 100);
    EXPECT_EQ(list.GetColumn(1).fontSize, 200);
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_EQ(notifier.traces[0].second, "Mehr Spalten als Spaltenköpfe definiert");
    EXPECT_GT(notifier.traces[0].first, 0) << "the trace names the column's line";
}

TEST_F(PaperListTest, InterleavedPairsLoadLikeHeadersFirst)
{
    // The n-th column belongs to the n-th header, wherever they stand among the children. The
    // HFText between them is passed over and does not count as an error.
    ASSERT_EQ(list.Load(*test::ParseNode(PaperListText({"H:a", "C:100", "HFText", "H:b", "C:200"})), true, test::Quiet()), 0);
    Papersettings otherSettings;
    PaperList other(otherSettings, test::ShippedWords());
    ASSERT_EQ(other.Load(*test::ParseNode(PaperListText({"H:a", "H:b", "C:100", "C:200"})), true, test::Quiet()), 0);

    ScriptSaveObject saved("Root", "1.0");
    list.Save(saved);
    ScriptSaveObject otherSaved("Root", "1.0");
    other.Save(otherSaved);
    // Comparing the saved texts covers whatever Save writes for headers and columns, not just the
    // fields a test would name.
    EXPECT_EQ(saved.SaveText(), otherSaved.SaveText());
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnOrderText(), "00000001");
}

TEST_F(PaperListTest, LoadingIntoExistingColumnsStopsAfterTheLastOne)
{
    MakeColumns({1000, 1000});
    list.MoveColumn(1, 0);
    // With false, Load fills the columns that exist and adds none. The third pair therefore has no
    // place, yet the result is 0, since the list is full and nothing is wrong with the text.
    const auto node = test::ParseNode(PaperListText({"H:a", "C:100", "H:b", "C:200", "H:c", "C:300"}));
    EXPECT_EQ(list.Load(*node, false, test::Quiet()), 0);
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetHeader(0).name, "a");
    EXPECT_EQ(list.GetHeader(1).name, "b");
    EXPECT_EQ(list.GetColumn(1).fontSize, 200);
    EXPECT_EQ(list.GetColumnOrderText(), "00010000") << "the display order is kept";
}

TEST_F(PaperListTest, LinesEnableNeedsExactlyOneValue)
{
    test::RecordingNotifier notifier;
    // The attribute is written in small letters on purpose: its name is matched without case.
    EXPECT_EQ(list.Load(*test::ParseNode(PaperListText({"H:a"}, "linesenable(1024);\r\n")), true, notifier), 0);
    EXPECT_EQ(list.GetLinesEnable(), 1024);
    // Also empties the list for the next load, so that the column count of 0 below shows that
    // header "a" was not read.
    list.ClearColumns();
    EXPECT_EQ(list.GetLinesEnable(), PaperList::kAllLines);
    EXPECT_EQ(list.Load(*test::ParseNode(PaperListText({"H:a"}, "LinesEnable(1,2);\r\n")), true, notifier), 3);
    EXPECT_EQ(list.GetColumnCount(), 0) << "nothing after the faulty attribute is read";
    // The notifier saw both loads, so the single trace also proves that the first one reported
    // nothing.
    EXPECT_EQ(notifier.traces.size(), 1u);
}

TEST_F(PaperListTest, SaveWritesLinesEnableThenHeadersThenColumns)
{
    MakeColumns({1000, 2000});
    list.SetLinesEnable(7);
    ScriptSaveObject parent("Root", "1.0");
    list.Save(parent);
    // Save adds the list as a child object of the parent it is given; the parent itself gets no
    // attributes from this check.
    const ScriptSaveObject& node = parent.GetObject(0);
    EXPECT_EQ(node.GetKeyword(), "PaperList");
    EXPECT_EQ(node.GetVersion(), "1.0");
    ASSERT_EQ(node.GetAttributeCount(), 1);
    EXPECT_EQ(node.GetAttribute(0).GetName(), "LinesEnable");
    EXPECT_EQ(node.GetAttribute(0).GetValue(0), "7");
    // Headers and columns are not written in pairs: children 0 and 1 are the headers, 2 and 3 the
    // columns, matched by their order.
    ASSERT_EQ(node.GetObjectCount(), 4);
    EXPECT_EQ(node.GetObject(0).GetKeyword(), "ListHeader");
    EXPECT_EQ(node.GetObject(0).FindAttribute("Name")->GetValue(0), "Field0_IDV");
    EXPECT_EQ(node.GetObject(1).GetKeyword(), "ListHeader");
    EXPECT_EQ(node.GetObject(2).GetKeyword(), "ListColumn");
    EXPECT_EQ(node.GetObject(3).GetKeyword(), "ListColumn");
}

// --- Columns and their order -----------------------------------------------

TEST_F(PaperListTest, InsertColumnShiftsIndexesAndShowsTheNewColumnAtItsPosition)
{
    MakeColumns({1000, 2000});
    AddRows(3, 400);
    list.MoveColumn(1, 0); // shown: 1 0
    // The old column 1 becomes 2, which turns the order 1 0 into 2 0. The new column 1 then goes
    // to display position 1, giving 2 1 0.
    EXPECT_EQ(list.InsertColumn(1), 1);
    EXPECT_EQ(list.GetColumnOrderText(), "000200010000");
    EXPECT_EQ(list.GetHeader(2).text, "c1");
    EXPECT_EQ(list.GetColumn(1).GetRowCount(), 3) << "the new column has a cell for every row";
    // Compares addresses: after the insertion each column must still refer to the header of its
    // own index, not to the one that stood there before.
    EXPECT_EQ(&list.GetColumn(1).Header(), &list.GetHeader(1));

    // A negative position counts as 0. The order 2 1 0 is renumbered to 3 2 1 and the new column 0
    // goes in front; the append after it adds 4 at the end.
    EXPECT_EQ(list.InsertColumn(-4), 0);
    EXPECT_EQ(list.InsertColumn(99), 4) << "beyond the count appends";
    EXPECT_EQ(list.GetColumnOrderText(), "00000003000200010004");
}

TEST_F(PaperListTest, MoveColumnPutsTheColumnIntoTheGapBeforeTo)
{
    struct Case {
        int from;
        int to;
        const char* order;
    };
    // The target is a gap, not a final position. For 0 to 2, the gap before position 2 lies
    // between columns 1 and 2, so the result is 1 0 2. A target beyond the count means the end,
    // and the gap right before the column itself changes nothing.
    const Case cases[] = {
        {0, 3, "000100020000"}, // to = count: after the last
        {2, 0, "000200000001"},
        {0, 2, "000100000002"}, // the gap before position 2 is after column 1
        {1, 1, "000000010002"},
        {3, 0, "000000010002"}, // from beyond the columns: nothing
        {0, 50, "000100020000"},
    };
    for (const Case& c : cases) {
        // A new list per case, so that each move starts from the order 0 1 2, in which display
        // position and column index are the same.
        Papersettings s;
        PaperList fresh(s, test::ShippedWords());
        for (int i = 0; i < 3; ++i)
            fresh.InsertColumn(i);
        fresh.MoveColumn(c.from, c.to);
        EXPECT_EQ(fresh.GetColumnOrderText(), c.order) << c.from << " -> " << c.to;
    }
}

TEST_F(PaperListTest, ResizeColumnFallsBackToTheNearestLowerVisibleColumn)
{
    MakeColumns({1000, 2000, 3000});
    // The second argument is a change, not a new width: 1000 + 250 = 1250.
    list.ResizeColumn(0, 250);
    EXPECT_EQ(list.GetHeader(0).GetSize().width, 1250);

    list.GetHeader(2).SetVisible(false);
    // Column 2 is hidden, so the 100 goes to column 1, which grows from 2000 to 2100. The hidden
    // one keeps its 3000 for when it is shown again.
    list.ResizeColumn(2, 100);
    EXPECT_EQ(list.GetHeader(1).GetSize().width, 2100);
    EXPECT_EQ(list.GetHeader(2).width, 3000);

    // 2100 - 5000 would be -2900; the width stops at 0.
    list.ResizeColumn(1, -5000);
    EXPECT_EQ(list.GetHeader(1).GetSize().width, 0) << "never narrower than 0";

    list.GetHeader(0).SetVisible(false);
    list.GetHeader(1).SetVisible(false);
    // With no visible column at or below the index there is nothing to fall back to, and the call
    // changes no width. The index 7 beyond the columns is ignored in the same way.
    list.ResizeColumn(2, 100);
    list.ResizeColumn(7, 100);
    EXPECT_EQ(list.GetHeader(0).width, 1250);
    EXPECT_EQ(list.GetHeader(1).width, 0);
    EXPECT_EQ(list.GetHeader(2).width, 3000);
}

// --- Data interface ---------------------------------------------------------

TEST_F(PaperListTest, AddRowFillsTheFirstColumnAndMakesANewRevision)
{
    MakeColumns({1000, 1000});
    AddRows(4, 100);
    EXPECT_EQ(list.GetRowCount(), 4);
    // GetCellText takes the column first and the row second, so this is the third row of column 0.
    EXPECT_EQ(list.GetCellText(0, 2), "3.");
    EXPECT_EQ(list.GetCellText(1, 2), "");
    EXPECT_EQ(list.GetItemData(3), 3u);

    std::uint64_t revision = list.Revision();
    list.AddRow("5.", {.itemData = 4});
    EXPECT_NE(list.Revision(), revision) << "layouts paginate the new row";

    revision = list.Revision();
    // Removes the rows from all columns but keeps the columns themselves, and needs a new revision
    // just as adding a row does.
    list.ClearRows();
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_NE(list.Revision(), revision);
    EXPECT_EQ(list.GetColumn(1).GetRowCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 2);
}

TEST_F(PaperListTest, SetCellWritesCellsOrTheCaptionAndIgnoresIndexesOutside)
{
    MakeColumns({1000, 1000});
    AddRows(2, 100);

    const std::uint64_t stamp = list.GetColumn(1).Rows()[1].stamp;
    std::uint64_t sizes = list.SizesRevision();
    // SetCell takes the row first and the column second, the reverse of GetCellText. Here both are
    // 1, so the swap does not show.
    list.SetCell(1, 1, "Text", 5, 6);
    EXPECT_EQ(list.GetCellText(1, 1), "Text");
    EXPECT_EQ(list.GetColumn(1).Rows()[1].valueA, 5u);
    EXPECT_NE(list.GetColumn(1).Rows()[1].stamp, stamp) << "a new text, a new stamp: it is measured anew";
    EXPECT_EQ(list.SizesRevision(), sizes) << "a cell's text leaves the header row";

    // Row -1 stands for the caption. The two numbers then go to the header's images instead of the
    // cell's values.
    list.SetCell(-1, 1, "Neue Überschrift", 1, 2);
    EXPECT_EQ(list.GetCellText(1, -1), "Neue Überschrift");
    EXPECT_EQ(list.GetHeader(1).images, (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_NE(list.SizesRevision(), sizes) << "the header row must be measured again";

    // Writing outside neither adds rows nor columns. Only the row has a meaning for -1; a column
    // of -1 is ignored even for an existing row.
    list.SetCell(2, 0, "beyond the rows");
    list.SetCell(0, 2, "beyond the columns");
    list.SetCell(0, -1, "negative column");
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetCellText(0, 0), "1.");
    EXPECT_EQ(list.GetCellText(2, 0), "");
    EXPECT_EQ(list.GetCellText(0, 2), "");
}

TEST_F(PaperListTest, SetCellByFieldTakesTheFirstColumnWithThatNameWithoutCase)
{
    MakeColumns({1000, 1000, 1000});
    // Now columns 1 and 2 both match FIELD1_IDV when case is ignored, and the lower index has to
    // win.
    list.GetHeader(2).name = "field1_idv";
    AddRows(1, 100);
    list.SetCellByField(0, "FIELD1_IDV", "Bericht");
    EXPECT_EQ(list.GetCellText(1, 0), "Bericht");
    EXPECT_EQ(list.GetCellText(2, 0), "");
    list.SetCellByField(0, "Unbekannt_IDV", "nowhere");
    for (int c = 0; c < 3; ++c)
        EXPECT_NE(list.GetCellText(c, 0), "nowhere");
}

TEST_F(PaperListTest, SetWordbreakAddressesColumnOrHeader)
{
    MakeColumns({1000});
    list.SetWordbreak(0, true, false);
    EXPECT_TRUE(list.GetColumn(0).wordbreak);
    EXPECT_FALSE(list.GetHeader(0).wordbreak);
    // The third argument selects the header instead of the column's cells; the two settings are
    // independent of each other.
    list.SetWordbreak(0, true, true);
    EXPECT_TRUE(list.GetHeader(0).wordbreak);
    list.SetWordbreak(1, false, false); // no such column
    // A position outside the list yields 0 and not an error, so a caller cannot tell it from a
    // real hit on column 0.
    EXPECT_EQ(list.GetColumnAtPosition(5), 0);
    EXPECT_EQ(list.GetColumnAtPosition(-1), 0);
}

// --- Row marking ------------------------------------------------------------

TEST_F(PaperListTest, MarkingFollowsTheListFlags)
{
    struct Case {
        const char* name;
        int listFlags;
        std::vector<bool> marked; // rows 2, 5 after marking 2 then 5
    };
    // With single marking, marking row 5 takes the mark from row 2. The multiple flag has no
    // effect unless rows are markable at all.
    const Case cases[] = {
        {"single marking", Papersettings::kRowsMarkable, {false, true}},
        {"multiple marking", Papersettings::kRowsMarkable | Papersettings::kMultipleMarks, {true, true}},
        {"no marking", 0, {false, false}},
        {"multiple without markable", Papersettings::kMultipleMarks, {false, false}},
    };
    MakeColumns({1000});
    AddRows(8, 100);
    for (const Case& c : cases) {
        // Needed between the cases: the second one leaves rows 2 and 5 marked, while the third
        // expects neither.
        list.ClearMarks();
        settings.SetListFlags(c.listFlags);
        list.SetRowFlags(2, PaperList::kRowMarked);
        list.SetRowFlags(5, PaperList::kRowMarked);
        EXPECT_EQ(list.IsRowMarked(2), c.marked[0]) << c.name;
        EXPECT_EQ(list.IsRowMarked(5), c.marked[1]) << c.name;
    }
}

TEST_F(PaperListTest, RowThatCannotBeMarkedNeverKeepsAMark)
{
    MakeColumns({1000});
    AddRows(3, 100);
    settings.SetListFlags(Papersettings::kRowsMarkable | Papersettings::kMultipleMarks);
    list.SetRowFlags(1, PaperList::kRowNotMarkable);
    // Just the mark is refused. The page break passed in the same call is still set, so the flags
    // are filtered and not rejected together.
    list.SetRowFlags(1, PaperList::kRowMarked | PaperList::kPageBreakBefore);
    EXPECT_FALSE(list.IsRowMarked(1));
    EXPECT_EQ(list.GetRowFlags(1), PaperList::kRowNotMarkable | PaperList::kPageBreakBefore);

    list.SetRowFlags(0, PaperList::kRowMarked | PaperList::kPageBreakBefore);
    list.ClearRowFlags(0, PaperList::kPageBreakBefore);
    EXPECT_EQ(list.GetRowFlags(0), PaperList::kRowMarked);
    // Rows 3 and -1 lie outside 0 to 2. Both calls are ignored, and the flags are not extended to
    // make room for row 3.
    list.SetRowFlags(3, PaperList::kRowMarked);
    list.ClearRowFlags(-1, PaperList::kRowMarked);
    EXPECT_FALSE(list.IsRowMarked(3));
    EXPECT_EQ(list.RowFlags().size(), 3u);
}

// --- Geometry ----------------------------------------------------------------

TEST_F(PaperListTest, ColumnGeometryFollowsTheDisplayOrderAndSkipsHiddenColumns)
{
    // Shown: column 2 (3000), column 0 (1000, hidden), column 1 (2000).
    MakeColumns({1000, 2000, 3000});
    list.MoveColumn(2, 0);
    list.GetHeader(0).SetVisible(false);
    // Left, top, right and bottom, not width and height: the rectangle of a column below ends at
    // 5100 = 3100 + 2000.
    const Rect area{100, 50, 20000, 9000};

    // These calls take display positions. Position 0 shows column 2 and starts at 100; position 2
    // shows column 1 and starts at 100 + 3000 + 0, as the hidden column between them adds nothing.
    EXPECT_EQ(list.GetColumnLeft(0, area), 100);
    EXPECT_EQ(list.GetColumnLeft(2, area), 3100);
    // Position 3 equals the count and gives the right edge of the last column, 3100 + 2000. There
    // is no column there, so GetColumnRect returns an empty rectangle for it.
    EXPECT_EQ(list.GetColumnLeft(3, area), 5100);
    EXPECT_EQ(list.GetColumnRect(2, area), (Rect{3100, 50, 5100, 9000}));
    EXPECT_EQ(list.GetColumnRect(3, area), Rect{});
    EXPECT_EQ(list.VisibleColumnsWidth(), 5000);

    // The result is a display position too. Left and top belong to the area, right and bottom do
    // not: 8999 still hits, while y = 9000 and x = 5100 do not.
    EXPECT_EQ(list.ColumnAt(100, 50, area), 0);
    EXPECT_EQ(list.ColumnAt(3100, 8999, area), 2) << "the hidden column takes no room";
    EXPECT_EQ(list.ColumnAt(5100, 60, area), std::nullopt);
    EXPECT_EQ(list.ColumnAt(200, 9000, area), std::nullopt);

    struct Case {
        int x;
        std::optional<PaperList::ColumnBorder> border;
    };
    // A tolerance of 4 reaches from 4 before a border to 3 after it: 96 matches 100 and 95 does
    // not, 3103 matches 3100 and 3104 does not. The border at 3100 has two numbers, 2 before the
    // second visible column and 1 after the first, because the hidden column at position 1 lies
    // between them.
    const Case cases[] = {
        {96, PaperList::ColumnBorder{0, 100}},   // left of the first column
        {95, std::nullopt},
        // Left of 3100 the next visible column's left border is found last;
        // from 3100 on only the first column's right border matches.
        {3096, PaperList::ColumnBorder{2, 3100}},
        {3103, PaperList::ColumnBorder{1, 3100}},
        {3104, std::nullopt},
        {5097, PaperList::ColumnBorder{3, 5100}},
        {2000, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.ColumnBorderAt(c.x, 100, area, 4), c.border) << c.x;
    // The x is exactly on a border, but y = 9000 is already below the area, so no border is
    // reported.
    EXPECT_EQ(list.ColumnBorderAt(100, 9000, area, 4), std::nullopt);
}

