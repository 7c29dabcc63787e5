#pragma once

#include "platform/DeviceContext.h"

namespace orvex {

class PageLayout;
class PaperList;
class ScriptList;

/// Page index up to which printing and counting paginate.
inline constexpr int kMaxPaginatedPage = 200000;

/// Breaks the rows of `list` into pages that fit the list rectangle `area`
/// (page layout units), computing pages of `layout` up to index `lastPage`.
/// The list is only read; what is found goes into the layout.
///
/// When the layout's headers were not measured since the list's sizes
/// changed (PaperList::SizesRevision), the headers are measured first
/// (required widths start from 0) and the header row gets the greatest
/// height. The scale plays no part: text is measured in layout units, so
/// pages break alike at every zoom and on paper. The header row is
/// repeated at the top of every page. Rows are measured with every visible
/// column and get the greatest height; a row never takes more than the area
/// less one unit and is never split. A row whose flags carry the page-break
/// bit starts a new page unless it already starts one.
///
/// With DrawAsPage on (the layout's paper), computing continues after the
/// last computed page. With it off, only page 0 is computed, starting at
/// row `lastPage` (the first row shown). No rows give one empty page; no
/// visible column gives no page at all.
void Paginate(const PaperList& list, PageLayout& layout, DeviceContext& dc, int lastPage, const Rect& area);

/// The same on the list rectangle of the layout's paper.
void Paginate(const ScriptList& document, PageLayout& layout, DeviceContext& dc, int lastPage);

/// The list body's own count: in page mode every page is computed and their
/// number returned; in list mode the rows of the first screen from row 0
/// are measured and the row count returned.
int CountListPages(const PaperList& list, PageLayout& layout, DeviceContext& dc, const Rect& area);

/// The document's page count, kept as the layout's page count: the row
/// count with DrawAsPage off; otherwise every page is computed and their
/// number given (at least 1).
int CountPages(const ScriptList& document, PageLayout& layout, DeviceContext& dc);

/// The page count for screens, without paginating the whole list: the row
/// count with DrawAsPage off; otherwise the first page is computed when none
/// is, and when the computed pages do not reach the end of the list the
/// count is estimated from the rows per computed page. Never 0 in page
/// mode; kept as the layout's page count.
int EstimatePages(const ScriptList& document, PageLayout& layout, DeviceContext& dc);

} // namespace orvex
