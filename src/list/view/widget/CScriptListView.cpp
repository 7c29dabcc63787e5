/*
 * Shows a ScriptList in a Qt scroll area, either as stacked sheets or as one running list, and
 * turns mouse, wheel, scroll bar and command input into changes of that document. Handlers mostly
 * alter state and ask for a repaint; the paint counts the pages, draws, and brings the scroll bars
 * up to date. Scroll positions are kept here and not in the bars, which only mirror them. The cell
 * editor sits at a fixed place over the viewport, so it is closed before anything moves beneath
 * it. Printing borrows the same document, and painting pauses until the job has ended.
 */
#include "list/view/widget/CScriptListView.h"

#include "list/elements/HFElement.h"
#include "list/view/ColumnDropPosition.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "list/view/RowMarking.h"
#include "list/view/widget/ListCellEdit.h"
#include "platform/Notifier.h"
#include "platform/qt/QtDeviceContext.h"
#include "print/DocumentPrinting.h"

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace orvex {

namespace {

constexpr Color kBackgroundGrey = MakeColor(200, 200, 200);
constexpr Color kIndicatorBlue = MakeColor(0, 0, 255);

// The default for saveFileChooser_. A cancelled dialog gives nullopt, which OnFileSaveAs takes as
// the order to leave path and file alone.
std::optional<std::string> ChooseLayoutFile(QWidget* parent, const std::string& current)
{
    QFileDialog dialog(parent, QStringLiteral("Speichern unter"), QString::fromStdString(current));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(QString::fromLatin1(CScriptListView::kLayoutExtension));
    dialog.setNameFilter(QString::fromUtf8(CScriptListView::kLayoutFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Qt emits paintRequested whenever the preview needs its pages, so `paint` can run several times.
// Capturing it by reference holds because exec() returns only after the dialog has closed.
void RunPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(p); });
    dialog.exec();
}

// Only the four step actions are translated. For everything else `known` is false and the returned
// action must not be used.
ScrollAction ActionOf(int sliderAction, bool* known)
{
    *known = true;
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollAction::LineForward;
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollAction::LineBack;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollAction::PageForward;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollAction::PageBack;
    default:
        *known = false;
        return ScrollAction::ThumbPosition;
    }
}

// Rect ends before its right and bottom, while a QRect made of two points includes the second one.
// A Rect from 10 to 20 therefore becomes 10 to 19, which is again 10 pixels wide.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

} // namespace

// The view starts on a document of its own, so document_ is set from the beginning and SetDocument
// has something to fall back on. The three runners are plain function members, each with a dialog
// as its default.
CScriptListView::CScriptListView(QWidget* parent)
    : QAbstractScrollArea(parent), ownDocument_(std::make_unique<ScriptList>()), document_(ownDocument_.get()),
      saveFileChooser_(ChooseLayoutFile), printDialogRunner_(RunPrintDialog), previewRunner_(RunPreview)
{
    document_->SetOwner(this);
    ApplyInitialSettings();

    // Every pixel of the client area is painted by the view itself.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and the resize cursor over a
    // column border would not appear.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Both bars stay off until a paint has worked out whether they are needed; SetBar switches the
    // policy then.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    editor_ = std::make_unique<ListCellEdit>(viewport());

    // Qt emits actionTriggered before the new slider position becomes the value. Scroll sets the
    // bar itself in that moment, so a step is not handled a second time through valueChanged.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(ScrollAxis::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(ScrollAxis::Vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValue(ScrollAxis::Horizontal, value); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValue(ScrollAxis::Vertical, value); });
}

CScriptListView::~CScriptListView()
{
    // The job and the editor work on the document, so both go before the document is released from
    // its owner.
    if (printing_) {
        OnEndPrinting();
    }
    editor_.reset();
    if (document_) {
        document_->SetOwner(nullptr);
    }
}

void CScriptListView::ApplyInitialSettings()
{
    // The settings are copied out, changed and handed back as a whole through SetPageSettings; the
    // zoom methods do the same.
    Papersettings settings;
    document_->GetPageSettings(settings);
    ApplyInitialScale(settings);
    document_->SetPageSettings(settings);
}

// Null returns to the view's own document. A document passed in is not owned here, yet it has to
// live until another one is set or the view is gone, because both of these still call SetOwner on
// it.
void CScriptListView::SetDocument(ScriptList* document)
{
    // Editor and print job are ended while document_ still points to the document they belong to.
    CloseEditor();
    if (printing_) {
        OnEndPrinting();
    }
    document_->SetOwner(nullptr);
    document_ = document ? document : ownDocument_.get();
    document_->SetOwner(this);
    // Scroll position, mark anchor and drags refer to rows and columns of the previous document
    // and mean nothing in the new one.
    scrollX_ = 0;
    scrollY_ = 0;
    markAnchor_ = 0;
    resizeDrag_ = false;
    moveDrag_ = false;
    verticalScrollScale_ = 1.0;
    viewport()->update();
}

// Records the path, shows it as the window title and tells the listener, if there is one. No file
// is read or written.
void CScriptListView::SetLayoutPath(const std::string& path)
{
    layoutPath_ = path;
    setWindowTitle(QString::fromStdString(path));
    if (layoutPathListener_) {
        layoutPathListener_(path);
    }
}

// Virtual operations -------------------------------------------------------

void CScriptListView::MoveColumn(int from, int to) { document_->GetList().MoveColumn(from, to); }

void CScriptListView::OnDrawPage(DeviceContext&, int) {}

bool CScriptListView::IsColumnEditable(int position)
{
    // `position` is a place in the displayed order, as hit testing delivers it. It is translated
    // to a column index first, and an index outside the list counts as not editable.
    PaperList& list = document_->GetList();
    const int column = list.GetColumnAtPosition(position);
    return column >= 0 && column < list.GetColumnCount() && list.GetColumn(column).IsEditable();
}

void CScriptListView::OnRowClicked(int) {}

// PaintClient calls this after each sheet it draws in page mode; the running list has no such
// call.
void CScriptListView::OnPageDrawn(DeviceContext&, int) {}

void CScriptListView::OnNotALayout() { QApplication::beep(); }

// Zoom ---------------------------------------------------------------------

void CScriptListView::SetScale(double scale)
{
    Papersettings settings;
    document_->GetPageSettings(settings);
    settings.SetScale(scale, scale);
    document_->SetPageSettings(settings);
    viewport()->update();
}

void CScriptListView::ZoomIn()
{
    Papersettings settings;
    document_->GetPageSettings(settings);
    // Each axis is stepped from its own scale, so a document with different scales keeps two
    // values, whereas SetScale gives both axes the same one.
    settings.SetScale(PageViewGeometry::ZoomedIn(settings.GetScaleX()), PageViewGeometry::ZoomedIn(settings.GetScaleY()));
    document_->SetPageSettings(settings);
    viewport()->update();
}

void CScriptListView::ZoomOut()
{
    Papersettings settings;
    document_->GetPageSettings(settings);
    settings.SetScale(PageViewGeometry::ZoomedOut(settings.GetScaleX()),
                      PageViewGeometry::ZoomedOut(settings.GetScaleY()));
    document_->SetPageSettings(settings);
    viewport()->update();
}

void CScriptListView::ZoomWholePage()
{
    // No value means that no scale can be worked out, and the current one stays.
    if (const std::optional<double> scale = Geometry().WholePageScale()) {
        SetScale(*scale);
    }
}

void CScriptListView::ZoomPageWidth()
{
    PageViewGeometry geometry = Geometry();
    // Pages are stacked higher than a window as a rule: the vertical bar
    // that shows then takes its width from the window before it is there.
    if (geometry.PageMode() && !verticalScrollBar()->isVisible()) {
        geometry = PageViewGeometry(document_->PageSettings(), gaps_,
                                    ClientWidth() - verticalScrollBar()->sizeHint().width(), ClientHeight(), scrollX_,
                                    scrollY_);
    }
    if (const std::optional<double> scale = geometry.PageWidthScale()) {
        SetScale(*scale);
    }
}

// Coordinates and scrolling --------------------------------------------------

int CScriptListView::ClientWidth() const { return viewport()->width(); }

int CScriptListView::ClientHeight() const { return viewport()->height(); }

// Built anew on each call from the present settings, window size and scroll position. A geometry
// kept across a change of one of these is out of date, which is why PaintClient fetches a second
// one after the bars were updated.
PageViewGeometry CScriptListView::Geometry() const
{
    return PageViewGeometry(document_->PageSettings(), gaps_, ClientWidth(), ClientHeight(), scrollX_, scrollY_);
}

PagePoint CScriptListView::ClientToPage(int x, int y) const { return Geometry().ClientToPage(x, y); }

Point CScriptListView::PageToClient(int x, int y, int page) const { return Geometry().PageToClient(x, y, page); }

// The values are taken without a range check. In page mode the next paint pulls a scrollY_ beyond
// the end back to the maximum, and a position whose bar is hidden returns to 0.
void CScriptListView::SetScrollPosition(int x, int y)
{
    CloseEditor();
    scrollX_ = x;
    scrollY_ = y;
    viewport()->update();
}

int CScriptListView::ListRightEdgeClient() const
{
    // The left edge asked for at the column count is the boundary behind the last column, which is
    // the right edge of the list.
    const int right = document_->GetColumnLeft(document_->GetList().GetColumnCount());
    return PageToClient(right, 0, scrollY_).x;
}

void CScriptListView::Scroll(ScrollAxis axis, ScrollAction action, int thumbPosition)
{
    // The editor was placed for the old scroll position and would otherwise stay behind while the
    // cells move.
    CloseEditor();
    const PageViewGeometry geometry = Geometry();
    if (geometry.PageMode()) {
        if (axis == ScrollAxis::Vertical) {
            scrollY_ = geometry.ScrolledY(action, thumbPosition, pageCount_, verticalScrollScale_);
        } else {
            scrollX_ = geometry.ScrolledX(action, thumbPosition);
        }
    } else if (axis == ScrollAxis::Vertical) {
        scrollY_ = listmode::ScrolledY(action, thumbPosition, scrollY_, document_->GetList().GetRowCount(),
                                       verticalScrollScale_);
    } else {
        scrollX_ = listmode::ScrolledX(action, thumbPosition, scrollX_, ListRightEdgeClient(), ClientWidth());
    }
    // The bars follow at once; the paint brings their ranges up to date.
    updatingBars_ = true;
    // The vertical bar counts in units of verticalScrollScale_: with a scale of 2.0, a scrollY_ of
    // 3000 sets the bar to 1500. The flag around it keeps the resulting valueChanged from calling
    // Scroll again.
    if (axis == ScrollAxis::Vertical) {
        verticalScrollBar()->setValue(static_cast<int>(scrollY_ / verticalScrollScale_));
    } else {
        horizontalScrollBar()->setValue(scrollX_);
    }
    updatingBars_ = false;
    viewport()->update();
}

void CScriptListView::OnBarAction(ScrollAxis axis, int action)
{
    bool known = false;
    const ScrollAction step = ActionOf(action, &known);
    if (!known) {
        // Thumb moves (dragging, the wheel) arrive as value changes.
        return;
    }
    Scroll(axis, step);
}

void CScriptListView::OnBarValue(ScrollAxis axis, int value)
{
    // Set while the view itself moves a bar. Without this test each programmatic change would come
    // back as a scroll by the user.
    if (updatingBars_) {
        return;
    }
    Scroll(axis, ScrollAction::ThumbTrack, value);
}

void CScriptListView::wheelEvent(QWheelEvent* event)
{
    // Touchpads send fractions of a notch (120 eighths of a degree).
    constexpr int kNotch = 120;
    wheelRemainder_ += event->angleDelta().y();
    // The division cuts towards zero in both directions and the rest waits for the next event.
    // Three deltas of 50 give no notch, no notch, and then one notch with 30 left over.
    const int notches = wheelRemainder_ / kNotch;
    wheelRemainder_ -= notches * kNotch;
    event->accept();
    const bool zoom = (event->modifiers() & Qt::ControlModifier) != 0;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (zoom) {
            // A positive count zooms in, or without Ctrl scrolls back; each notch is one full
            // step.
            notches > 0 ? ZoomIn() : ZoomOut();
        } else {
            Scroll(ScrollAxis::Vertical, notches > 0 ? ScrollAction::LineBack : ScrollAction::LineForward);
        }
    }
}

void CScriptListView::scrollContentsBy(int, int)
{
    // The view paints from scrollX/scrollY itself; moving the old pixels
    // would only be painted over.
}

void CScriptListView::SetBar(ScrollAxis axis, const ScrollBarState& state)
{
    QScrollBar* bar = axis == ScrollAxis::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // The flag covers setRange as well, since a smaller range can push the value down and emit
    // valueChanged.
    updatingBars_ = true;
    if (state.visible) {
        // The largest value is the range less one page: a range of 1000 with a page of 300 lets
        // the bar run from 0 to 700, where the end of the content is in view.
        bar->setRange(0, std::max(state.range - state.page, 0));
        bar->setPageStep(std::max(state.page, 1));
        bar->setValue(state.position);
    }
    const Qt::ScrollBarPolicy policy = state.visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (axis == ScrollAxis::Vertical) {
        // This runs during paints, and setting a policy makes Qt lay out the scroll area again, so
        // it is set only when it differs.
        if (verticalScrollBarPolicy() != policy) {
            setVerticalScrollBarPolicy(policy);
        }
    } else if (horizontalScrollBarPolicy() != policy) {
        setHorizontalScrollBarPolicy(policy);
    }
    updatingBars_ = false;
}

void CScriptListView::UpdateScrollBars(const PageViewGeometry& geometry)
{
    const ScrollBarState horizontal = geometry.HorizontalBar();
    SetBar(ScrollAxis::Horizontal, horizontal);
    // Without a bar the user could not scroll back, so a leftover offset is cleared and the view
    // painted again.
    if (!horizontal.visible && scrollX_ != 0) {
        scrollX_ = 0;
        viewport()->update();
    }
    double scale = 1.0;
    const ScrollBarState vertical = geometry.VerticalBar(pageCount_, &scale);
    // Kept for Scroll, which needs the same scale to convert between the bar and scrollY_.
    verticalScrollScale_ = scale;
    SetBar(ScrollAxis::Vertical, vertical);
    if (!vertical.visible && scrollY_ != 0) {
        scrollY_ = 0;
        viewport()->update();
    }
}

void CScriptListView::UpdateListScrollBars()
{
    const ScrollBarState horizontal = listmode::HorizontalBar(ListRightEdgeClient(), scrollX_, ClientWidth());
    SetBar(ScrollAxis::Horizontal, horizontal);
    if (!horizontal.visible && scrollX_ != 0) {
        scrollX_ = 0;
        viewport()->update();
    }

    const PaperList& list = document_->GetList();
    const int rows = list.GetRowCount();
    bool allShown = false;
    if (rows > 0) {
        const Rect listRect = document_->GetBandRect(kListBand);
        const int listTop = PageToClient(0, listRect.top, scrollY_).y;
        const int listBottom = PageToClient(0, listRect.bottom, scrollY_).y;
        int firstPage = -1;
        const Rect first = document_->GetRowRect(0, &firstPage);
        int lastPage = -1;
        const Rect last = document_->GetRowRect(rows - 1, &lastPage);
        // A row that lies on no page leaves its page negative, and then the rows do not count as
        // all shown. Otherwise the first row must start inside the list band and the last must end
        // within both the band and the window.
        if (firstPage >= 0 && lastPage >= 0) {
            const int firstTop = PageToClient(0, first.top, scrollY_).y;
            const int lastBottom = PageToClient(0, last.bottom, scrollY_).y;
            allShown = firstTop >= listTop && lastBottom <= ClientHeight() && lastBottom <= listBottom;
        }
    }
    double scale = 1.0;
    const ScrollBarState vertical = listmode::VerticalBar(rows, scrollY_, allShown, &scale);
    verticalScrollScale_ = scale;
    SetBar(ScrollAxis::Vertical, vertical);
    if (!vertical.visible && scrollY_ != 0) {
        scrollY_ = 0;
        viewport()->update();
    }
}

// Painting -------------------------------------------------------------------

void CScriptListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}

void CScriptListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintClient(painter);
}

void CScriptListView::PaintClient(QPainter& painter)
{
    // An open print job is using the document. Counting and drawing it here with the screen's
    // context would interfere, so nothing is painted until OnEndPrinting asks for a repaint.
    if (printing_) {
        return;
    }
    QtDeviceContext dc(painter);
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    const Rect client{0, 0, clientWidth, clientHeight};
    PageViewGeometry geometry = Geometry();

    if (geometry.PageMode()) {
        // Grey fills the whole window first; the white sheets drawn later leave it visible in the
        // gaps and at the sides.
        dc.SelectPen(Pen{1, kBackgroundGrey});
        dc.SelectBrush(Brush::Solid(kBackgroundGrey));
        dc.Rectangle(client);
    }

    // Every page is counted, so "Seite N von M" and the scroll range are
    // those of the printout. Cells keep their measuring, so after the first
    // paint this is one pass over known row heights.
    pageCount_ = std::max(CountPages(*document_, dc), 1);

    if (geometry.PageMode()) {
        UpdateScrollBars(geometry);
        // The bars may have reset a scroll position.
        geometry = Geometry();
        // The loop ends at the first sheet that is not visible, as the sheets follow one another
        // downwards. pageCount_ is at least 1, so a document without pages still shows one blank
        // sheet.
        for (int page = geometry.FirstPageShown(); page < pageCount_ && geometry.IsPageVisible(page); ++page) {
            const Rect rect = geometry.PageRect(page);
            dc.SelectPen(Pen{1, kColorWhite});
            dc.SelectBrush(Brush::Solid(kColorWhite));
            dc.Rectangle(rect.Intersect(client));
            DrawPage(*document_, dc, rect.left, rect.top, page);
            if (moveDrag_) {
                DrawDragIndicator(dc, page);
            }
            OnPageDrawn(dc, page);
        }
        // The page count or the scale may have shrunk since the last scroll. The position is then
        // brought back to the end of the last page, the bars are corrected and another paint is
        // requested.
        const int maxScroll = geometry.MaxScrollY(pageCount_);
        if (scrollY_ > maxScroll) {
            scrollY_ = maxScroll;
            UpdateScrollBars(Geometry());
            viewport()->update();
        }
    } else {
        dc.SelectPen(Pen{1, kColorWhite});
        dc.SelectBrush(Brush::Solid(kColorWhite));
        dc.Rectangle(client);
        // In list mode scrollY_ takes the place of the page number, here as well as in
        // PageToClient, EditCell and EditElement.
        DrawPage(*document_, dc, -scrollX_, gaps_.top - scrollY_, scrollY_);
        if (moveDrag_) {
            DrawDragIndicator(dc, scrollY_);
        }
        UpdateListScrollBars();
    }
}

void CScriptListView::DrawDragIndicator(DeviceContext& dc, int page)
{
    // Frames the caption of the dragged column, then draws a thick line from the middle of its
    // lower edge 20 pixels down, across to the drop boundary, and along that boundary through the
    // height of the list. Without a column or caption rectangle nothing is drawn.
    const Rect column = document_->GetColumnRect(moveFrom_);
    const Rect header = document_->GetRowRect(-1);
    if (column.IsEmpty() || header.IsEmpty()) {
        return;
    }
    const Point topLeft = PageToClient(column.left, header.top, page);
    const Point bottomRight = PageToClient(column.right, header.bottom, page);

    dc.SelectPen(Pen{1, kIndicatorBlue});
    dc.MoveTo(topLeft);
    dc.LineTo(Point{bottomRight.x, topLeft.y});
    dc.LineTo(bottomRight);
    dc.LineTo(Point{topLeft.x, bottomRight.y});
    dc.LineTo(topLeft);

    const Rect list = document_->GetBandRect(kListBand);
    // moveTo_ is a boundary between columns and not a column, so its place is the left edge at
    // that position.
    const int boundary = PageToClient(document_->GetColumnLeft(moveTo_), 0, page).x;
    const int middle = (topLeft.x + bottomRight.x) / 2;
    const int bend = bottomRight.y + 20;
    dc.SelectPen(Pen{5, kIndicatorBlue});
    dc.MoveTo(Point{middle, bottomRight.y});
    dc.LineTo(Point{middle, bend});
    dc.LineTo(Point{boundary, bend});
    dc.MoveTo(Point{boundary, PageToClient(0, list.top, page).y});
    dc.LineTo(Point{boundary, PageToClient(0, list.bottom, page).y});
}

// Mouse ------------------------------------------------------------------------

void CScriptListView::ShowResizeCursor(bool on)
{
    // Mouse moves call this constantly; the cursor is only set when its state changes.
    if (on == resizeCursorShown_) {
        return;
    }
    resizeCursorShown_ = on;
    if (on) {
        viewport()->setCursor(Qt::SizeHorCursor);
    } else {
        viewport()->setCursor(Qt::ArrowCursor);
    }
}

void CScriptListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The click is tested against the pages as the window shows them: the
    // pagination the closing editor discards is only renewed afterwards,
    // so the click that ends an edit still marks or opens what it hits.
    const bool editorClosed = editor_->Close();
    // Qt grabs the mouse for the pressed widget until the release.
    mouseCaptured_ = true;
    PressAt(event->position().toPoint(), event->modifiers());
    // CloseEditor would have discarded the layout at once. Here that waits until PressAt has
    // finished its hit tests.
    if (editorClosed) {
        document_->InvalidateLayout();
        viewport()->update();
    }
}

// The order of the tests decides what a click means: an element of the header or footer band
// first, then a column border, then a row. A border therefore wins over the cell beside it. At
// most one of the two drags is started.
void CScriptListView::PressAt(const QPoint& at, Qt::KeyboardModifiers keys)
{
    const PagePoint hit = ClientToPage(at.x(), at.y());
    const int x = hit.point.x;
    const int y = hit.point.y;
    lastMousePoint_ = hit.point;
    const int band = document_->HitBand(x, y);
    const int flags = document_->PageSettings().GetListFlags();

    if (band == kHeaderBand || band == kFooterBand) {
        HFElement* element = document_->FindElementAt(x, y);
        if (element && element->IsEditable()) {
            EditElement(element, hit.page);
        }
        return;
    }
    if (band != kListBand) {
        return;
    }
    resizeDrag_ = false;
    moveDrag_ = false;
    const std::optional<PaperList::ColumnBorder> border = document_->ColumnBorderAt(x, y);
    // Border 0 is the left edge of the first column and has no column before it to resize. Border
    // 3 resizes the column at position 2.
    if (border && border->border >= 1 && (flags & Papersettings::kColumnsSizable)) {
        resizeDrag_ = true;
        resizePosition_ = border->border - 1;
        return;
    }
    const std::optional<int> row = document_->RowAt(x, y, hit.page);
    if (!row) {
        return;
    }
    const std::optional<int> column = document_->ColumnAt(x, y);
    // Rows from 0 upwards are data and can be marked, reported and edited. Row -1 is the caption
    // row, where a press starts moving the column instead.
    if (*row >= 0) {
        if (flags & Papersettings::kRowsMarkable) {
            // The result becomes the anchor that the next click with Shift or Ctrl is worked out
            // from.
            markAnchor_ = ApplyRowClick(document_->GetList(), *row, markAnchor_, keys.testFlag(Qt::ControlModifier),
                                        keys.testFlag(Qt::ShiftModifier));
            viewport()->update();
        }
        OnRowClicked(*row);
        if (column && IsColumnEditable(*column)) {
            EditCell(*column, *row);
        }
    } else if ((flags & Papersettings::kColumnsMovable) && column) {
        moveDrag_ = true;
        moveFrom_ = *column;
        moveTo_ = NearestColumnBoundary(*document_, x);
        viewport()->update();
    }
}

void CScriptListView::mouseMoveEvent(QMouseEvent* event)
{
    const bool leftDown = event->buttons().testFlag(Qt::LeftButton);
    const QPoint at = event->position().toPoint();
    const PagePoint hit = ClientToPage(at.x(), at.y());
    // With no button down only the cursor is decided: it is reset first and set again if a sizable
    // border lies under the mouse.
    if (!leftDown) {
        ShowResizeCursor(false);
        const int flags = document_->PageSettings().GetListFlags();
        if ((flags & Papersettings::kColumnsSizable) && document_->HitBand(hit.point.x, hit.point.y) == kListBand) {
            const std::optional<PaperList::ColumnBorder> border = document_->ColumnBorderAt(hit.point.x, hit.point.y);
            if (border && border->border >= 1) {
                ShowResizeCursor(true);
            }
        }
    }
    if (resizeDrag_) {
        // Only the distance since the last event is passed on. A move from 120 to 125 in page
        // coordinates widens the column by 5, so lastMousePoint_ must be updated after this and on
        // every move.
        document_->GetList().ResizeColumn(resizePosition_, hit.point.x - lastMousePoint_.x);
        ShowResizeCursor(true);
        viewport()->update();
    }
    if (moveDrag_) {
        // The indicator follows the mouse: one repaint per move.
        const int drop = NearestColumnBoundary(*document_, hit.point.x);
        if (drop != moveTo_) {
            moveTo_ = drop;
        }
        viewport()->update();
    }
    lastMousePoint_ = hit.point;
}

void CScriptListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const PagePoint hit = ClientToPage(at.x(), at.y());
    if (resizeDrag_) {
        // The widths were already changed during the moves; the release only has to discard the
        // layout that was made for the old ones.
        resizeDrag_ = false;
        document_->InvalidateLayout();
        CloseEditor();
        viewport()->update();
    }
    mouseCaptured_ = false;
    if (moveDrag_) {
        // Cleared before the repaint, so the indicator disappears. The target is taken from the
        // release point itself, as the mouse may have moved on since the last move event.
        moveDrag_ = false;
        moveTo_ = NearestColumnBoundary(*document_, hit.point.x);
        MoveColumn(moveFrom_, moveTo_);
        // The new order changes where every cell is drawn.
        document_->InvalidateLayout();
        CloseEditor();
        viewport()->update();
    }
}

// Editor -------------------------------------------------------------------------

void CScriptListView::EditCell(int position, int row)
{
    CloseEditor();
    const Rect column = document_->GetColumnRect(position);
    int page = -1;
    const Rect band = document_->GetRowRect(row, &page);
    // Without a rectangle or a page there is no place for the editor, and the cell stays closed.
    if (column.IsEmpty() || band.IsEmpty() || page < 0) {
        return;
    }
    const int onPage = document_->PageSettings().GetDrawAsPage() ? page : scrollY_;
    const Point topLeft = PageToClient(column.left, band.top, onPage);
    const Point bottomRight = PageToClient(column.right, band.bottom, onPage);
    // The editor lies one pixel inside the cell so that the lines around it stay visible. A cell
    // from 10 to 50 gets an editor covering 11 to 49.
    editor_->OpenCell(*document_, position, row,
                      QRect(QPoint(topLeft.x + 1, topLeft.y + 1), QPoint(bottomRight.x - 1, bottomRight.y - 1)));
}

void CScriptListView::EditElement(HFElement* element, int page)
{
    CloseEditor();
    if (!element) {
        return;
    }
    const Rect rect = document_->GetElementRect(element);
    if (rect.IsEmpty()) {
        return;
    }
    // An element's rectangle says nothing about the page, and the same header appears on several
    // sheets. In page mode the caller's page decides which of them is edited.
    const int onPage = document_->PageSettings().GetDrawAsPage() ? page : scrollY_;
    const Point topLeft = PageToClient(rect.left, rect.top, onPage);
    const Point bottomRight = PageToClient(rect.right, rect.bottom, onPage);
    editor_->OpenElement(*document_, *element, ToQRect(Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
}

void CScriptListView::CloseEditor()
{
    // Close reports whether an editor was open. Only then is the layout discarded, since the
    // edited text can change the height of its row; otherwise calling this is without effect.
    if (editor_ && editor_->Close()) {
        document_->InvalidateLayout();
        viewport()->update();
    }
}

// Commands -------------------------------------------------------------------------

bool CScriptListView::OnCommand(int id)
{
    switch (id) {
    case kIdFileSave:
        OnFileSave();
        return true;
    case kIdFileSaveAs:
        OnFileSaveAs();
        return true;
    case kIdFilePrint:
        OnFilePrint(false);
        return true;
    case kIdFilePrintDirect:
        OnFilePrint(true);
        return true;
    case kIdFilePrintPreview:
        OnFilePrintPreview();
        return true;
    default:
        // False tells the caller that the id is not one of this view's commands.
        return false;
    }
}

bool CScriptListView::IsCommandEnabled(int id) const
{
    switch (id) {
    case kIdFileSave:
    case kIdFileSaveAs:
    case kIdFilePrint:
    case kIdFilePrintDirect:
    case kIdFilePrintPreview:
        // The commands share one condition: none of them is offered while a print job holds the
        // document.
        return !printing_;
    default:
        return false;
    }
}

void CScriptListView::OnFileSave()
{
    // A layout that has no path yet is sent through the dialog, which supplies one.
    if (layoutPath_.empty()) {
        OnFileSaveAs();
        return;
    }
    // SaveFile tells the user itself when the file cannot be written.
    document_->SaveFile(layoutPath_);
}

std::optional<std::string> CScriptListView::AskLayoutFile()
{
    // A missing chooser and an empty answer both end up as nullopt, so callers have just one case
    // of "no file" to handle.
    std::optional<std::string> path = saveFileChooser_ ? saveFileChooser_(this, layoutPath_) : std::nullopt;
    if (path && path->empty()) {
        path.reset();
    }
    return path;
}

void CScriptListView::OnFileSaveAs()
{
    CloseEditor();
    const std::optional<std::string> path = AskLayoutFile();
    if (!path) {
        return;
    }
    SetLayoutPath(*path);
    document_->SaveFile(*path);
}

void CScriptListView::OnFilePrint(bool direct)
{
    CloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    // The orientation is set before the dialog opens, so the dialog starts from that of the layout
    // and the user can still change it.
    OnPreparePrinting(printer);
    // Direct printing skips the dialog. Otherwise a cancelled dialog or a missing runner ends the
    // command without printing.
    if (!direct && !(printDialogRunner_ && printDialogRunner_(this, printer))) {
        return;
    }
    std::string error;
    // Only a negative result is a failure; a job of 0 pages passes without a message.
    if (Print(printer, &error) < 0) {
        CurrentNotifier().Inform(error);
    }
}

void CScriptListView::OnFilePrintPreview()
{
    CloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    OnPreparePrinting(printer);
    if (previewRunner_) {
        // Each request of the preview runs a complete print job on the target it hands over. The
        // printer lives in this function, so the runner must be done with it before it returns.
        previewRunner_(this, printer, [this](QPrinter* target) {
            if (target) {
                Print(*target);
            }
        });
    }
}

// Printing ---------------------------------------------------------------------------

void CScriptListView::OnPreparePrinting(QPrinter& printer)
{
    const Papersettings& settings = document_->PageSettings();
    // Only a page wider than high is landscape, such as 297 by 210; a square page counts as
    // portrait.
    printer.setPageOrientation(settings.GetPageHeight() < settings.GetPageWidth() ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

int CScriptListView::OnBeginPrinting(QPainter& painter, const PhysicalPage& sheet)
{
    // A job that is still open is ended first, because its context and its hold on the document
    // would otherwise be replaced while in use.
    if (printing_) {
        OnEndPrinting();
    }
    CloseEditor();
    printDc_ = std::make_unique<QtDeviceContext>(painter, /*printing=*/true);
    printJob_ = std::make_unique<PrintJob>(*document_);
    // The footer stays as the layout has it; a derived view decides.
    const int pages = printJob_->Begin(*printDc_, sheet, /*footerOn=*/false);
    // A job that did not start leaves no trace: both objects are released, printing_ stays false
    // so painting goes on, and 0 pages are reported.
    if (!printJob_->Printing()) {
        printJob_.reset();
        printDc_.reset();
        return 0;
    }
    printing_ = true;
    return pages;
}

void CScriptListView::OnPrintPage(int page)
{
    // Pages count from 1 here and from 0 in the job, so page 1 prints index 0. Without an open job
    // the call does nothing.
    if (printing_ && printJob_ && printDc_) {
        printJob_->PrintPage(*printDc_, page - 1);
    }
}

void CScriptListView::OnEndPrinting()
{
    // The job ends while its device context still exists, and only then are both released. The
    // call also works without a job, which Print relies on when the start gave 0 pages.
    printing_ = false;
    if (printJob_) {
        printJob_->End();
    }
    printJob_.reset();
    printDc_.reset();
    viewport()->update();
}

int CScriptListView::BeginPrinting(QPainter& painter, QPagedPaintDevice& device)
{
    return OnBeginPrinting(painter, PhysicalPageOf(device));
}

// Runs a whole job on the device and returns the number of pages printed, or -1 when the painter
// could not be started or finished.
int CScriptListView::Print(QPagedPaintDevice& device, std::string* error)
{
    PhysicalPage sheet;
    QPainter painter;
    if (!BeginPrintPainter(device, painter, sheet, error)) {
        return -1;
    }
    const int count = OnBeginPrinting(painter, sheet);
    int first = 1;
    int last = count;
    // A page range exists only on a QPrinter. With 5 pages, a range from 2 to 9 prints 2 to 5; a
    // range starting at 7 prints nothing. A missing end means up to the last page.
    if (auto* printer = dynamic_cast<QPrinter*>(&device);
        printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = printer->fromPage();
        last = std::min(count, printer->toPage() > 0 ? printer->toPage() : count);
    }
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        // The painter already stands on the first sheet, so a new one is requested only between
        // pages. If the device refuses, the loop stops and the pages printed so far are counted.
        if (printed > 0 && !device.newPage()) {
            break;
        }
        OnPrintPage(page);
        ++printed;
    }
    // The job's device context holds the painter's state: it goes first.
    OnEndPrinting();
    // end() can still fail after every page was drawn, and the whole job then counts as failed.
    if (!painter.end()) {
        if (error) {
            *error = "Der Druck konnte nicht abgeschlossen werden.";
        }
        return -1;
    }
    return printed;
}

} // namespace orvex
