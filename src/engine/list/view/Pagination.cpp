#include "list/view/Pagination.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"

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

void MeasureHeaders(PaperList& list, DeviceContext& dc)
{
    Papersettings& settings = list.Settings();
    settings.SetSizesChanged(false);
    std::vector<std::uint32_t>& required = list.RequiredWidths();
    int height = 0;
    for (int column : list.ColumnOrder()) {
        required[static_cast<std::size_t>(column)] = 0;
        ListHeader& header = list.GetHeader(column);
        if (!header.IsVisible()) {
            continue;
        }
        header.InvalidateMeasure();
        header.Measure(dc, settings, required[static_cast<std::size_t>(column)]);
        height = std::max(height, header.GetSize().height);
    }
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        list.GetHeader(column).SetHeight(height);
    }
    list.SetHeadersMeasured(true);
}

} // namespace

void Paginate(PaperList& list, DeviceContext& dc, int lastPage, const Rect& area)
{
    const std::vector<int> columns = VisibleColumnsInDisplayOrder(list);
    if (columns.empty()) {
        return;
    }
    Papersettings& settings = list.Settings();
    // Text is measured in layout units: a new scale (a zoom, a printer)
    // changes no height and no page break.
    if (!list.HeadersMeasured() || settings.SizesChanged()) {
        MeasureHeaders(list, dc);
    }

    const long long y0 = static_cast<long long>(area.top) + list.GetHeader(columns.front()).GetSize().height;
    const long long room = area.bottom - y0;
    const int rowCount = list.GetRowCount();
    std::vector<PaperList::PageRange>& pages = list.Pages();
    const std::vector<std::uint32_t>& flags = list.RowFlags();
    std::vector<std::uint32_t>& required = list.RequiredWidths();

    const bool asPages = settings.GetDrawAsPage();
    int r = 0;
    if (!asPages) {
        pages.clear();
        r = std::clamp(lastPage, 0, rowCount);
    } else {
        lastPage = std::max(lastPage, 0);
        if (!pages.empty()) {
            r = pages.back().end;
        }
    }
    if (rowCount == 0) {
        pages.assign(1, PaperList::PageRange{0, 0});
        return;
    }

    while (true) {
        if (asPages && (static_cast<long long>(pages.size()) > lastPage || (!pages.empty() && r >= rowCount))) {
            break;
        }
        const int start = r;
        long long y = y0;
        while (r < rowCount) {
            std::uint32_t tallest = 0;
            for (int column : columns) {
                ListColumn& cells = list.GetColumn(column);
                cells.MeasureRow(r, dc, settings, required[static_cast<std::size_t>(column)]);
                tallest = std::max(tallest, cells.GetRowHeight(r));
            }
            long long h = tallest;
            // A row never takes more than a whole page, so every page takes
            // at least one row and the walk always advances.
            if (h > room) {
                h = std::max<long long>(room - 1, 0);
            }
            for (int column = 0; column < list.GetColumnCount(); ++column) {
                list.GetColumn(column).SetRowHeight(r, static_cast<std::uint32_t>(h));
            }
            if (r != start && area.bottom - y < h) {
                break; // the page is full; rows are never split
            }
            if (r != start && (flags[static_cast<std::size_t>(r)] & PaperList::kPageBreakBefore)) {
                break;
            }
            y += h;
            ++r;
        }
        pages.push_back(PaperList::PageRange{start, r});
        if (r >= rowCount || !asPages) {
            break;
        }
    }
}

void DiscardStalePages(PaperList& list)
{
    Papersettings& settings = list.Settings();
    if (settings.PagesChanged() || settings.SizesChanged()) {
        list.Pages().clear();
        settings.SetPagesChanged(false);
    }
}

int CountListPages(PaperList& list, DeviceContext& dc, const Rect& area)
{
    if (!list.Settings().GetDrawAsPage()) {
        Paginate(list, dc, 0, area);
        return list.GetRowCount();
    }
    Paginate(list, dc, kMaxPaginatedPage, area);
    return static_cast<int>(list.Pages().size());
}

int CountPages(ScriptList& document, DeviceContext& dc)
{
    Papersettings& settings = document.PageSettings();
    PaperList& list = document.GetList();
    int count = 1;
    if (!settings.GetDrawAsPage()) {
        count = list.GetRowCount();
    } else if (list.GetRowCount() > 0) {
        DiscardStalePages(list);
        Paginate(list, dc, kMaxPaginatedPage, document.GetBandRects().list);
        // A layout without a visible column still prints its header and
        // footer on one page.
        count = std::max(1, static_cast<int>(list.Pages().size()));
    }
    settings.SetPageCount(count);
    return count;
}

int EstimatePages(ScriptList& document, DeviceContext& dc)
{
    Papersettings& settings = document.PageSettings();
    PaperList& list = document.GetList();
    const int rows = list.GetRowCount();
    if (!settings.GetDrawAsPage()) {
        settings.SetPageCount(rows);
        return rows;
    }
    DiscardStalePages(list);
    if (list.Pages().empty()) {
        Paginate(list, dc, 0, document.GetBandRects().list);
    }
    const std::vector<PaperList::PageRange>& pages = list.Pages();
    int count = 1;
    if (!pages.empty()) {
        const int computed = static_cast<int>(pages.size());
        const int end = pages.back().end;
        if (end >= rows) {
            count = computed;
        } else {
            const double perPage = static_cast<double>(end) / computed;
            const double estimate = perPage > 0 ? rows / perPage : 0.0;
            count = static_cast<int>(std::min<double>(estimate, INT_MAX - 1)) + 1;
            count = std::max(count, computed + 1);
        }
    }
    settings.SetPageCount(count);
    return count;
}

} // namespace orvex
