/*
 * Measures list rows and groups them into page ranges, stored in the layout with the row heights,
 * header height and required column widths. The main Paginate does the walk; its overload supplies
 * the paper's list rectangle, and the counting functions choose how far the walk goes. In page
 * mode a call picks up where the last computed page ended, so results build up across calls. In
 * list mode the ranges are rebuilt as one screenful from a given row.
 */
#include "list/view/Pagination.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace orvex {

namespace {

std::vector<int> VisibleColumnsInDisplayOrder(const PaperList& list)
{
    std::vector<int> columns;
    for (int column : list.ColumnOrder()) {
        if (list.GetHeader(column).IsVisible()) {
            columns.push_back(column);
        }
    }
    return columns;
}

/// The header row's height: the greatest any visible header needs. The
/// required widths start from the captions.
int MeasureHeaders(const PaperList& list, DeviceContext& dc, std::vector<std::uint32_t>& required)
{
    int height = 0;
    for (int column : list.ColumnOrder()) {
        std::uint32_t& width = required[static_cast<std::size_t>(column)];
        width = 0;
        if (const std::optional<std::int32_t> needed = list.GetHeader(column).MeasureHeight(dc, width)) {
            height = std::max(height, *needed);
        }
    }
    return height;
}

Rect ListArea(const ScriptList& document, const PageLayout& layout)
{
    return layout.Paper().GetBandRects(document.GetList().VisibleColumnsWidth()).list;
}

} // namespace

void Paginate(const PaperList& list, PageLayout& layout, DeviceContext& dc, int lastPage, const Rect& area)
{
    layout.Follow(list);
    const std::vector<int> columns = VisibleColumnsInDisplayOrder(list);
    if (columns.empty()) {
        return;
    }
    std::vector<std::uint32_t>& required = layout.requiredWidths_;
    // Text is measured in layout units: a new scale (a zoom, a printer)
    // changes no height and no page break.
    if (!layout.headersMeasured_) {
        // This also resets the required widths to 0, so it must not run again when a later call
        // only adds pages: what earlier rows had required would be lost.
        layout.headerHeight_ = MeasureHeaders(list, dc, required);
        layout.headersMeasured_ = true;
    }

    const long long y0 = static_cast<long long>(area.top) + layout.headerHeight_;
    const long long room = area.bottom - y0;
    const int rowCount = list.GetRowCount();
    std::vector<PageLayout::PageRange>& pages = layout.pages_;
    std::vector<std::uint32_t>& heights = layout.rowHeights_;
    const std::vector<std::uint32_t>& flags = list.RowFlags();

    const bool asPages = layout.Paper().GetDrawAsPage();
    int r = 0;
    if (!asPages) {
        pages.clear();
        // Here lastPage is a row number. A value equal to the row count is allowed and yields one
        // empty range at the end.
        r = std::clamp(lastPage, 0, rowCount);
    } else {
        lastPage = std::max(lastPage, 0);
        if (!pages.empty()) {
            r = pages.back().end;
        }
    }
    if (rowCount == 0) {
        pages.assign(1, PageLayout::PageRange{0, 0});
        return;
    }

    std::vector<ColumnMeasures*> measures;
    measures.reserve(columns.size());
    for (int column : columns) {
        // Entry i belongs to columns[i]. The pointers are held across further Column calls, which
        // must therefore leave earlier measures in place.
        measures.push_back(&layout.Measures().Column(list, column));
    }
    while (true) {
        // lastPage is an index, so the walk stops at lastPage + 1 pages: with 2 pages computed and
        // lastPage 4, three more are added unless the rows run out first.
        if (asPages && (static_cast<long long>(pages.size()) > lastPage || (!pages.empty() && r >= rowCount))) {
            break;
        }
        const int start = r;
        long long y = y0;
        while (r < rowCount) {
            std::uint32_t tallest = 0;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int column = columns[i];
                tallest = std::max(tallest, list.GetColumn(column).MeasureRow(r, dc, *measures[i],
                                                                              required[static_cast<std::size_t>(column)]));
            }
            long long h = tallest;
            // A row never takes more than a whole page, so every page takes
            // at least one row and the walk always advances.
            if (h > room) {
                // With the area from 0 to 1000 and a header of 50, room is 950 and a row needing
                // 1200 is cut to 949.
                h = std::max<long long>(room - 1, 0);
            }
            // Stored before the break tests, so a row pushed to the next page already has a
            // height; that page measures it again.
            heights[static_cast<std::size_t>(r)] = static_cast<std::uint32_t>(h);
            // Three rows of 300 in a room of 950 leave 50, so the fourth goes to the next page. A
            // row exactly as high as the space left still fits.
            if (r != start && area.bottom - y < h) {
                break; // the page is full; rows are never split
            }
            // Without the first test, a flagged row at the top would end its page empty and r
            // would not advance.
            if (r != start && (flags[static_cast<std::size_t>(r)] & PaperList::kPageBreakBefore)) {
                break;
            }
            y += h;
            ++r;
        }
        pages.push_back(PageLayout::PageRange{start, r});
        if (r >= rowCount || !asPages) {
            break;
        }
    }
}

void Paginate(const ScriptList& document, PageLayout& layout, DeviceContext& dc, int lastPage)
{
    Paginate(document.GetList(), layout, dc, lastPage, ListArea(document, layout));
}

int CountListPages(const PaperList& list, PageLayout& layout, DeviceContext& dc, const Rect& area)
{
    if (!layout.Paper().GetDrawAsPage()) {
        Paginate(list, layout, dc, 0, area);
        return list.GetRowCount();
    }
    // Pages already computed are kept, so repeating the count only adds what is missing.
    Paginate(list, layout, dc, kMaxPaginatedPage, area);
    return static_cast<int>(layout.Pages().size());
}

int CountPages(const ScriptList& document, PageLayout& layout, DeviceContext& dc)
{
    const PaperList& list = document.GetList();
    int count = 1;
    if (!layout.Paper().GetDrawAsPage()) {
        count = list.GetRowCount();
    } else if (list.GetRowCount() > 0) {
        Paginate(document, layout, dc, kMaxPaginatedPage);
        // A layout without a visible column still prints its header and
        // footer on one page.
        count = std::max(1, static_cast<int>(layout.Pages().size()));
    }
    layout.paper_.SetPageCount(count);
    return count;
}

int EstimatePages(const ScriptList& document, PageLayout& layout, DeviceContext& dc)
{
    const PaperList& list = document.GetList();
    const int rows = list.GetRowCount();
    if (!layout.Paper().GetDrawAsPage()) {
        layout.paper_.SetPageCount(rows);
        return rows;
    }
    layout.Follow(list);
    if (layout.Pages().empty()) {
        Paginate(document, layout, dc, 0);
    }
    const std::vector<PageLayout::PageRange>& pages = layout.Pages();
    int count = 1;
    if (!pages.empty()) {
        const int computed = static_cast<int>(pages.size());
        const int end = pages.back().end;
        if (end >= rows) {
            count = computed;
        } else {
            const double perPage = static_cast<double>(end) / computed;
            // With 2 pages ending at row 50 and 120 rows, perPage is 25 and the estimate 4.8,
            // which gives 5 pages. Capping at INT_MAX - 1 leaves room for the added 1.
            const double estimate = perPage > 0 ? rows / perPage : 0.0;
            count = static_cast<int>(std::min<double>(estimate, INT_MAX - 1)) + 1;
            // Rows remain beyond the computed pages, so at least one more page must follow, even
            // when perPage is 0.
            count = std::max(count, computed + 1);
        }
    }
    layout.paper_.SetPageCount(count);
    return count;
}

} // namespace orvex
