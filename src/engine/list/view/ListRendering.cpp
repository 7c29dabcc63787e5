/*
 * Draws one page of a list into a rectangle: header cells and rows column by column, then the
 * rules over them. Pagination comes first, because the page ranges, header height and row heights
 * read afterwards are taken from the layout. The column pass advances a running x by each visible
 * width and finds the bottom of the body; the rule pass reuses both as the right and lower edges.
 * A header or column that fails to draw ends the call before any rule is drawn and makes the
 * layout forget its pages.
 */
#include "list/view/ListRendering.h"

#include "list/elements/HFRect.h"
#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/Pagination.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace orvex {

Pen ListLinePen(const DeviceContext& dc) { return Pen{LineWidth(dc, 1), kColorBlack}; }

void DrawList(const PaperList& list, PageLayout& layout, DeviceContext& dc, int page, const Rect& area)
{
    if (area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    Paginate(list, layout, dc, page, area);
    const Papersettings& settings = layout.Paper();

    const std::optional<int> firstPosition = list.FirstVisiblePosition();
    if (!firstPosition) {
        return;
    }
    // Without page-wise drawing any requested number, even a negative one, becomes page 0; this
    // has to precede the range check below, which would otherwise reject it.
    if (!settings.GetDrawAsPage()) {
        page = 0;
    }
    if (page < 0 || page >= static_cast<int>(layout.Pages().size())) {
        return;
    }
    const PageLayout::PageRange range = layout.Pages()[static_cast<std::size_t>(page)];
    const int firstColumn = list.ColumnOrder()[static_cast<std::size_t>(*firstPosition)];

    // Summed in 64 bits and clamped only where a coordinate is needed, so very wide columns cannot
    // overflow int.
    long long x = area.left;
    const int headerTop = area.top;
    const int headerBottom = ClampToInt(static_cast<long long>(area.top) + layout.HeaderHeight());
    int bodyBottom = area.bottom;
    for (int column : list.ColumnOrder()) {
        const ListHeader& header = list.GetHeader(column);
        if (!header.IsVisible()) {
            continue;
        }
        const ListHeader::Size size = header.GetSize();
        const int left = ClampToInt(x);
        const int right = ClampToInt(x + size.width);
        const int top = headerBottom;
        const ListColumn& cells = list.GetColumn(column);
        if (!header.Draw(dc, settings, layout.HeaderFonts(), left, area.top, right, top, 0)) {
            layout.ForgetPages();
            return;
        }
        const std::optional<int> bottom =
            cells.DrawRows(dc, settings, layout.CellFonts(), layout.DrawWidths(column), left, top, area.bottom,
                           range.start, range.end, list.RowFlags(), layout.RowHeights());
        if (!bottom) {
            layout.ForgetPages();
            return;
        }
        // The first visible column alone sets where the body ends; the other columns' results are
        // only tested for failure.
        if (column == firstColumn) {
            bodyBottom = *bottom;
        }
        x += size.width;
    }

    const int left = area.left;
    const int right = ClampToInt(x);
    const int lines = list.GetLinesEnable();
    // The frame and the grid are one set of rules: black and as heavy as
    // the layout's thin rules (HFLine "Linesize(1)"), whatever pen the
    // caller left selected.
    ScopedPen pen(dc, ListLinePen(dc));
    // An empty row range suppresses every body rule, while the header rules further down are still
    // drawn.
    const bool rows = range.end > range.start;
    auto line = [&](long long x0, long long y0, long long x1, long long y1) {
        dc.Line(settings.ToDevice(ClampToInt(x0), ClampToInt(y0)), settings.ToDevice(ClampToInt(x1), ClampToInt(y1)));
    };

    // Separators after each visible column but the one at the last display
    // position.
    long long separator = left;
    for (int p = 0; p + 1 < list.GetColumnCount(); ++p) {
        const ListHeader& header = list.GetHeader(list.ColumnOrder()[static_cast<std::size_t>(p)]);
        if (!header.IsVisible()) {
            continue;
        }
        separator += header.GetSize().width;
        if (lines & kLineHeaderColumns) {
            line(separator, headerTop, separator, headerBottom);
        }
        if (rows && (lines & kLineBodyColumns)) {
            line(separator, headerBottom, separator, bodyBottom);
        }
    }
    // Rules go between rows only, the last row's lower edge being left to kLineBodyBottom. With
    // headerBottom 20 and row heights 5, 6 and 7, they fall at 25 and 31.
    if (rows && (lines & kLineRows)) {
        long long y = headerBottom;
        for (int r = range.start; r + 1 < range.end; ++r) {
            y += layout.RowHeight(r);
            line(left, y, right, y);
        }
    }
    if (rows) {
        if (lines & kLineBodyLeft) {
            line(left, headerBottom, left, bodyBottom);
        }
        // Same position as kLineHeaderBottom: either flag alone gives the rule, but this one needs
        // rows.
        if (lines & kLineBodyTop) {
            line(left, headerBottom, right, headerBottom);
        }
        if (lines & kLineBodyRight) {
            line(right, headerBottom, right, bodyBottom);
        }
        if (lines & kLineBodyBottom) {
            line(left, bodyBottom, right, bodyBottom);
        }
    }
    if (lines & kLineHeaderLeft) {
        line(left, headerTop, left, headerBottom);
    }
    if (lines & kLineHeaderTop) {
        line(left, headerTop, right, headerTop);
    }
    if (lines & kLineHeaderRight) {
        line(right, headerTop, right, headerBottom);
    }
    if (lines & kLineHeaderBottom) {
        line(left, headerBottom, right, headerBottom);
    }
}

} // namespace orvex
