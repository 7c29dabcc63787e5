#pragma once

#include "platform/Geometry.h"

#include <QPoint>

namespace orvex {

class PageView;
class DeviceContext;

/// The mouse on a page view. A click on a row marks it (Ctrl adds or takes
/// away one row, Shift marks from the anchor) and opens the in-place editor
/// on an editable cell; a click on an editable header or footer element
/// opens the editor on it. Dragging the right border of a column resizes
/// the column, dragging a column header moves the column to the gap nearest
/// the mouse, with an indicator on the page of where it will land. What the
/// layout allows is its ListFlags and the Editable attributes.
///
/// The view hands over its left-button presses, moves and releases in
/// client pixels and draws the indicator on each page while a column moves.
class PageViewMouse {
public:
    explicit PageViewMouse(PageView& view);

    /// A left-button press at the client point `at`, the editor already
    /// closed.
    void Press(const QPoint& at, bool ctrl, bool shift);
    /// The mouse moved to `at`, `leftDown` while the left button is held.
    void Move(const QPoint& at, bool leftDown);
    /// The left button was let go at `at`: a resize or move ends there.
    void Release(const QPoint& at);
    /// Forgets the anchor and any drag: the view shows another document.
    void Reset();

    /// The row that Shift-clicks mark from.
    int MarkAnchor() const { return markAnchor_; }
    bool IsResizing() const { return resizeDrag_; }
    bool IsMovingColumn() const { return moveDrag_; }
    /// While a column moves: its outline and an arrow to the gap it will
    /// land in, on `page`.
    void DrawDragIndicator(DeviceContext& dc, int page) const;

private:
    void ShowResizeCursor(bool on);

    PageView& view_;
    int markAnchor_ = 0;
    bool resizeDrag_ = false;
    int resizePosition_ = 0; ///< display position of the column resized
    bool moveDrag_ = false;
    int moveFrom_ = 0; ///< display position of the column moved
    int moveTo_ = 0;   ///< the gap it lands in
    Point lastMousePoint_; ///< layout point of the last press or move
    bool resizeCursorShown_ = false;
};

} // namespace orvex
