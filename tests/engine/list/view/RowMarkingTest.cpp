#include "support/ViewTestSupport.h"
#include "list/view/ColumnDropPosition.h"
#include "list/view/RowMarking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;

struct Click {
    int row;
    bool ctrl = false;
    bool shift = false;
};

class RowClicks : public testing::Test {
protected:
    RowClicks() { doc.AddRows(10, 100); }

    /// The clicks in order from anchor 0; returns the marked rows as "0110…".
    std::string Run(int listFlags, const std::vector<Click>& clicks)
    {
        doc.Settings().SetListFlags(listFlags);
        anchor = 0;
        for (const Click& c : clicks)
            anchor = ApplyRowClick(doc.List(), c.row, anchor, c.ctrl, c.shift);
        std::string marks;
        for (int r = 0; r < doc.List().GetRowCount(); ++r)
            marks += doc.List().IsRowMarked(r) ? '1' : '0';
        return marks;
    }

    ListDocument doc{{1000, 1000}};
    int anchor = 0;
};

constexpr int kSingle = Papersettings::kRowsMarkable;
constexpr int kMultiple = Papersettings::kRowsMarkable | Papersettings::kMultipleMarks;

TEST_F(RowClicks, Rules)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<Click> clicks;
        const char* marks;
        int anchor;
    };
    const Case cases[] = {
        {"not markable", Papersettings::kMultipleMarks, {{4}}, "0000000000", 0},
        {"single: plain click marks alone", kSingle, {{2}, {5}}, "0000010000", 5},
        {"single: ctrl on the marked row unmarks it", kSingle, {{5}, {5, true}}, "0000000000", 5},
        {"single: ctrl on another row moves the mark", kSingle, {{5}, {7, true}}, "0000000100", 7},
        // A Shift click keeps the anchor at 2; Ctrl on the row marked by it
        // still unmarks that row.
        {"single: ctrl after a shift click", kSingle, {{2}, {6, false, true}, {6, true}}, "0000000000", 6},
        {"multiple: ctrl toggles", kMultiple, {{1}, {3, true}, {5, true}, {3, true}}, "0100010000", 3},
        {"multiple: shift spans back from the anchor", kMultiple, {{7}, {3, false, true}}, "0001111100", 7},
        {"multiple: shift spans forward, again from the anchor", kMultiple,
         {{4}, {8, false, true}, {6, false, true}}, "0000111000", 4},
        {"multiple: plain click clears the rest", kMultiple, {{1}, {2, true}, {9}}, "0000000001", 9},
    };
    for (const Case& c : cases) {
        doc.List().ClearMarks();
        EXPECT_EQ(Run(c.flags, c.clicks), c.marks) << c.name;
        EXPECT_EQ(anchor, c.anchor) << c.name;
    }
}

TEST_F(RowClicks, ShiftRangeSkipsRowsThatCannotBeMarkedAndRowsThatAreGone)
{
    doc.List().SetRowFlags(4, PaperList::kRowNotMarkable);
    // The anchor 50 is left over from a longer list.
    doc.Settings().SetListFlags(kMultiple);
    EXPECT_EQ(ApplyRowClick(doc.List(), 2, 50, false, true), 50);
    std::string marks;
    for (int r = 0; r < 10; ++r)
        marks += doc.List().IsRowMarked(r) ? '1' : '0';
    EXPECT_EQ(marks, "0011011111");
}

TEST(ColumnDrop, NearestBoundaryLowerOnTie)
{
    // Boundaries at 0, 1000, 3000, 3500 (list from x 0 on a page without
    // border, header and footer).
    ListDocument doc{{1000, 2000, 500}};
    struct Case {
        int x, boundary;
    };
    const Case cases[] = {
        {-500, 0}, {400, 0}, {500, 0} /* tie between 0 and 1000 */, {501, 1},
        {2000, 1} /* tie between 1000 and 3000 */, {3300, 3}, {9000, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestColumnBoundary(doc.document, c.x), c.boundary) << "x " << c.x;

    // Dropped on the last boundary, a column moves to the end.
    doc.document.GetList().MoveColumn(0, NearestColumnBoundary(doc.document, 9000));
    EXPECT_EQ(doc.List().GetColumnOrderText(), "000100020000");
}

TEST(ColumnDrop, NoColumns)
{
    ListDocument doc{{}};
    EXPECT_EQ(NearestColumnBoundary(doc.document, 123), 0);
}

} // namespace
} // namespace orvex
