#pragma once

namespace orvex {

class PaperList;

/// What a click on a list row does to the marks, following the page
/// settings' ListFlags. Without kRowsMarkable nothing changes. With single
/// marking a plain click marks the row alone and Ctrl on the marked row
/// unmarks it; with multiple marking Ctrl toggles the row, Shift marks the
/// rows from the anchor to the clicked one (all others unmarked) and a
/// plain click marks the row alone. Rows that cannot be marked keep no mark.
///
/// Returns the new anchor: the clicked row, except after a Shift click,
/// which keeps the anchor so that further Shift clicks span from it.
int ApplyRowClick(PaperList& list, int row, int anchor, bool ctrl, bool shift);

} // namespace orvex
