#pragma once

#include "platform/DeviceContext.h"

namespace orvex {

class PageLayout;
class PaperList;

/// Bits of LinesEnable: which grid and frame lines the list draws.
enum ListLines : int {
    kLineBodyLeft = 1,
    kLineHeaderLeft = 2,
    kLineBodyTop = 4,        ///< the line under the header row
    kLineHeaderTop = 8,
    kLineBodyRight = 16,
    kLineHeaderRight = 32,
    kLineBodyBottom = 64,    ///< under the last row of the page
    kLineHeaderBottom = 128,
    kLineBodyColumns = 256,  ///< between the columns of the rows
    kLineHeaderColumns = 512, ///< between the header cells
    kLineRows = 1024,        ///< between rows
};

/// Draws the list part of one page into `area` (page layout units): the
/// header row, then the rows of the page in every visible column, then the
/// grid and frame lines that LinesEnable selects, all with ListLinePen.
///
/// The list is only read. Pages of `layout` are computed (again, when the
/// list changed) up to `page`. With DrawAsPage off, `page` is the first row
/// shown and the one page computed from it is drawn. A page beyond the
/// computed ones, an empty area or a list without visible columns draws
/// nothing. A header or column that cannot draw discards the layout's pages
/// and ends the drawing; the next call paginates again.
void DrawList(const PaperList& list, PageLayout& layout, DeviceContext& dc, int page, const Rect& area);

/// The pen of the list's frame and grid lines on `dc`: black, as wide as a
/// thin rule of the layout (LineWidth of line size 1), so that the outer
/// frame and the inner rules look alike and none prints as a hairline.
Pen ListLinePen(const DeviceContext& dc);

} // namespace orvex
