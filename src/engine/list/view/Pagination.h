#pragma once

#include "platform/DeviceContext.h"

namespace orvex {

class PaperList;
class ScriptList;

/// Page index up to which printing and counting paginate.
inline constexpr int kMaxPaginatedPage = 200000;

/// Breaks the rows of `list` into pages that fit the list rectangle `area`
/// (page layout units), computing pages up to index `lastPage`.
///
/// When the headers were never measured, or the page settings' sizesChanged
/// flag is set, the headers are measured again first (required widths start
/// from 0) and all get the greatest height. The scale plays no part: text is
/// measured in layout units, so pages break alike at every zoom and on paper. The
/// header row is repeated at the top of every page. Rows are measured with
/// every visible column and get the greatest height; a row never takes more
/// than the area less one unit and is never split. A row whose flags carry
/// the page-break bit starts a new page unless it already starts one.
///
/// With DrawAsPage on, computing continues after the last computed page.
/// With it off, only page 0 is computed, starting at row `lastPage` (the
/// first row shown). No rows give one empty page; no visible column gives
/// no page at all.
void Paginate(PaperList& list, DeviceContext& dc, int lastPage, const Rect& area);

/// Forgets the computed pages of `list` when they no longer fit its page
/// settings: a change flag is set. Clears pagesChanged.
void DiscardStalePages(PaperList& list);

/// The list body's own count: in page mode every page is computed and their
/// number returned; in list mode the rows of the first screen from row 0
/// are measured and the row count returned.
int CountListPages(PaperList& list, DeviceContext& dc, const Rect& area);

/// The document's page count, stored as the page settings' page count: the
/// row count with DrawAsPage off; otherwise every page is computed and their
/// number given (at least 1).
int CountPages(ScriptList& document, DeviceContext& dc);

/// The page count for screens, without paginating the whole list: the row
/// count with DrawAsPage off; otherwise the first page is computed when none
/// is, and when the computed pages do not reach the end of the list the
/// count is estimated from the rows per computed page. Never 0 in page
/// mode; stored as the page settings' page count.
int EstimatePages(ScriptList& document, DeviceContext& dc);

} // namespace orvex
