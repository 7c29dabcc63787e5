/*
 * Turns the left-button presses, moves and releases on a page view into row marking, in-place
 * editing, column resizing and column moving. Press finds what lies under the point and may start
 * one of two drags, Move carries it on, and Release ends it and invalidates the layout. At most
 * one of resizeDrag_ and moveDrag_ is set, because Press clears both before it sets either. Hits
 * and distances are worked out in layout units, and DrawDragIndicator converts back to client
 * pixels.
 */
#include "qt/pageview/PageViewMouse.h"

#include "list/elements/HFElement.h"
#include "list/model/ScriptList.h"
#include "list/view/ColumnDropPosition.h"
#include "list/view/RowMarking.h"
#include "qt/pageview/PageView.h"
#include "platform/DeviceContext.h"

namespace orvex {

namespace {

constexpr Color kIndicatorBlue = MakeColor(0, 0, 255);

} // namespace

PageViewMouse::PageViewMouse(PageView& view) : view_(view) {}

void PageViewMouse::Reset()
{
    // resizeCursorShown_ is left alone because it records the cursor the viewport has now. Were it
    // cleared, the next ShowResizeCursor(false) would return early and leave the resize cursor up.
    markAnchor_ = 0;
    resizeDrag_ = false;
    moveDrag_ = false;
}

void PageViewMouse::ShowResizeCursor(bool on)
{
    if (on == resizeCursorShown_)
        return;
    resizeCursorShown_ = on;
    view_.viewport()->setCursor(on ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void PageViewMouse::Press(const QPoint& at, bool ctrl, bool shift)
{
    ScriptList& document = view_.Document();
    const PagePoint hit = view_.ClientToPage(at.x(), at.y());
    const int x = hit.point.x;
    const int y = hit.point.y;
    // The starting point for the first width step that Move works out after this press.
    lastMousePoint_ = hit.point;
    const int band = document.HitBand(x, y);
    const int flags = document.PageSettings().GetListFlags();

    if (band == kHeaderBand || band == kFooterBand) {
        HFElement* element = document.FindElementAt(x, y);
        if (element && element->IsEditable())
            view_.EditElement(element, hit.page);
        return;
    }
    if (band != kListBand)
        return;
    resizeDrag_ = false;
    moveDrag_ = false;
    const std::optional<PaperList::ColumnBorder> border = document.ColumnBorderAt(x, y);
    // Border n is the right edge of position n - 1, so border 3 resizes position 2. Border 0 has
    // no column to its left and falls through to the row test. Borders come before rows, so a
    // press that starts a resize marks nothing.
    if (border && border->border >= 1 && (flags & Papersettings::kColumnsSizable)) {
        resizeDrag_ = true;
        resizePosition_ = border->border - 1;
        return;
    }
    const std::optional<int> row = view_.ScreenLayout().RowAt(document, x, y, hit.page);
    if (!row)
        return;
    const std::optional<int> column = document.ColumnAt(x, y);
    // Rows count from 0; a negative row is the column header, which DrawDragIndicator asks for as
    // row -1.
    if (*row >= 0) {
        if (flags & Papersettings::kRowsMarkable) {
            // The anchor that comes back is handed in again with the next click, which is how a
            // later Shift-click knows where to mark from.
            markAnchor_ = ApplyRowClick(document.GetList(), *row, markAnchor_, ctrl, shift);
            view_.viewport()->update();
        }
        view_.OnRowClicked(*row);
        if (column && view_.IsColumnEditable(*column))
            view_.EditCell(*column, *row);
    } else if ((flags & Papersettings::kColumnsMovable) && column) {
        moveDrag_ = true;
        moveFrom_ = *column;
        // Set already on the press, so the indicator has a valid gap before the first move
        // arrives.
        moveTo_ = NearestColumnBoundary(document, x);
        view_.viewport()->update();
    }
}

void PageViewMouse::Move(const QPoint& at, bool leftDown)
{
    ScriptList& document = view_.Document();
    const PagePoint hit = view_.ClientToPage(at.x(), at.y());
    if (!leftDown) {
        bool onBorder = false;
        const int flags = document.PageSettings().GetListFlags();
        if ((flags & Papersettings::kColumnsSizable) && document.HitBand(hit.point.x, hit.point.y) == kListBand) {
            const std::optional<PaperList::ColumnBorder> border = document.ColumnBorderAt(hit.point.x, hit.point.y);
            onBorder = border && border->border >= 1;
        }
        ShowResizeCursor(onBorder);
    }
    if (resizeDrag_) {
        // Passes on only the step since the last event: mouse points at x = 100, 104 and 110 give
        // 4 and then 6. This relies on lastMousePoint_ being updated after the drag code, at the
        // end of Move.
        document.GetList().ResizeColumn(resizePosition_, hit.point.x - lastMousePoint_.x);
        ShowResizeCursor(true);
        view_.viewport()->update();
    }
    if (moveDrag_) {
        // The indicator follows the mouse: one repaint per move.
        moveTo_ = NearestColumnBoundary(document, hit.point.x);
        view_.viewport()->update();
    }
    lastMousePoint_ = hit.point;
}

void PageViewMouse::Release(const QPoint& at)
{
    ScriptList& document = view_.Document();
    const PagePoint hit = view_.ClientToPage(at.x(), at.y());
    if (resizeDrag_) {
        resizeDrag_ = false;
        // Move only resizes and repaints; the layout is invalidated once, when the drag is over.
        document.InvalidateLayout();
        view_.CloseEditor();
        view_.viewport()->update();
    }
    if (moveDrag_) {
        moveDrag_ = false;
        // Taken again from the release point, which can differ from the last move.
        moveTo_ = NearestColumnBoundary(document, hit.point.x);
        view_.MoveColumn(moveFrom_, moveTo_);
        // The new order changes where every cell is drawn.
        document.InvalidateLayout();
        view_.CloseEditor();
        view_.viewport()->update();
    }
}

void PageViewMouse::DrawDragIndicator(DeviceContext& dc, int page) const
{
    if (!moveDrag_)
        return;
    const ScriptList& document = view_.Document();
    const Rect column = document.GetColumnRect(moveFrom_);
    const Rect header = view_.ScreenLayout().GetRowRect(document, -1);
    if (column.IsEmpty() || header.IsEmpty())
        return;
    const Point topLeft = view_.PageToClient(column.left, header.top, page);
    const Point bottomRight = view_.PageToClient(column.right, header.bottom, page);

    dc.SelectPen(Pen{1, kIndicatorBlue});
    dc.MoveTo(topLeft);
    dc.LineTo(Point{bottomRight.x, topLeft.y});
    dc.LineTo(bottomRight);
    dc.LineTo(Point{topLeft.x, bottomRight.y});
    dc.LineTo(topLeft);

    const Rect list = document.GetBandRect(kListBand);
    // Gap n is drawn at the left edge of the column at position n.
    const int boundary = view_.PageToClient(document.GetColumnLeft(moveTo_), 0, page).x;
    const int middle = (topLeft.x + bottomRight.x) / 2;
    // The arrow runs from the middle of the header outline down 20 pixels and across to the gap.
    // With an outline from x = 100 to 180, its bottom at y = 50 and the gap at x = 300, it goes
    // (140, 50), (140, 70), (300, 70); a line over the height of the list band then marks x = 300.
    const int bend = bottomRight.y + 20;
    dc.SelectPen(Pen{5, kIndicatorBlue});
    dc.MoveTo(Point{middle, bottomRight.y});
    dc.LineTo(Point{middle, bend});
    dc.LineTo(Point{boundary, bend});
    dc.MoveTo(Point{boundary, view_.PageToClient(0, list.top, page).y});
    dc.LineTo(Point{boundary, view_.PageToClient(0, list.bottom, page).y});
}

} // namespace orvex
