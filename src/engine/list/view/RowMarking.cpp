#include "list/view/RowMarking.h"

#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"

#include <algorithm>

namespace orvex {

int ApplyRowClick(PaperList& list, int row, int anchor, bool ctrl, bool shift)
{
    const int flags = list.Settings().GetListFlags();
    if ((flags & Papersettings::kRowsMarkable) == 0) {
        return anchor;
    }
    if ((flags & Papersettings::kMultipleMarks) == 0) {
        if (ctrl && list.IsRowMarked(row)) {
            // The clicked row is the one unmarked. Clearing the anchor row
            // instead would leave the click without effect whenever the
            // anchor was set elsewhere (a Shift click keeps it).
            list.ClearRowFlags(row, PaperList::kRowMarked);
        } else {
            list.SetRowFlags(row, PaperList::kRowMarked);
        }
    } else if (ctrl) {
        if (list.IsRowMarked(row)) {
            list.ClearRowFlags(row, PaperList::kRowMarked);
        } else {
            list.SetRowFlags(row, PaperList::kRowMarked);
        }
    } else if (shift) {
        list.ClearMarks();
        // The anchor may be left over from rows since replaced; the range
        // walks only rows the list has.
        const int last = list.GetRowCount() - 1;
        const int from = std::clamp(std::min(anchor, row), 0, std::max(last, 0));
        const int to = std::min(std::max(anchor, row), last);
        for (int r = from; r <= to; ++r) {
            list.SetRowFlags(r, PaperList::kRowMarked);
        }
    } else {
        list.ClearMarks();
        list.SetRowFlags(row, PaperList::kRowMarked);
    }
    return shift ? anchor : row;
}

} // namespace orvex
