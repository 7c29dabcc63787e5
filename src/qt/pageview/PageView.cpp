/*
 * Shows a list document as stacked paper pages or as one running list, and turns scroll bars,
 * wheel, mouse and commands into changes of that view. The scroll position, the page count and the
 * scale of the vertical bar are the shared state: coordinates are converted by a geometry built
 * from the document's settings and the scroll position, and a paint counts the pages anew and then
 * brings the bars up to date. Scrolling and zooming change the state and ask for a repaint. The
 * in-place editor lies over the spot where its text was painted, so scrolling, zooming and
 * switching the document close it first. Mouse handling and printing are left to two helper
 * objects.
 */
#include "qt/pageview/PageView.h"

#include "list/elements/HFElement.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "qt/pageview/ListCellEdit.h"
#include "qt/pageview/PageViewMouse.h"
#include "qt/pageview/PageViewPrinting.h"
#include "platform/Notifier.h"
#include "qt/device/QtDeviceContext.h"

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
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

// What saveFileChooser_ starts with. It proposes the current layout path and adds the layout
// extension to a name typed without one.
std::optional<std::string> ChooseLayoutFile(QWidget* parent, const std::string& current)
{
    QFileDialog dialog(parent, QStringLiteral("Speichern unter"), QString::fromStdString(current));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(PageView::kLayoutExtension));
    dialog.setNameFilter(QString::fromUtf8(PageView::kLayoutFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

// The dialog writes the user's choices into `printer`, so after an accept the caller can print on
// that same object.
bool RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void RunPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    // Capturing `paint` by reference holds because exec returns only after the dialog is closed,
    // and the connection ends with the dialog. The signal can come several times, for instance
    // after the user changes the page orientation.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(p); });
    dialog.exec();
}

// Callers must look at `known` first: for other actions, such as a thumb move, it is false and the
// returned ThumbPosition is only a filler.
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

// QRect counts its second corner as inside, while `right` and `bottom` of a Rect lie just outside:
// left 10 and right 20 become the pixels 10 to 19, a width of 10.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

} // namespace

// The view starts on a document of its own, so there is something to paint and to ask for settings
// before SetDocument is called, and something to fall back on when it is called with null.
PageView::PageView(Notifier& notifier, QWidget* parent)
    : QAbstractScrollArea(parent), notifier_(notifier), ownDocument_(std::make_unique<ScriptList>(nullptr)),
      document_(ownDocument_.get()),
      mouse_(std::make_unique<PageViewMouse>(*this)), printing_(std::make_unique<PageViewPrinting>(*this)),
      saveFileChooser_(ChooseLayoutFile), printDialogRunner_(RunPrintDialog), previewRunner_(RunPreview)
{
    document_->SetOwner(this);
    ApplyInitialSettings();

    // Every pixel of the client area is painted by the view itself.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports mouse moves only while a button is held; mouseMoveEvent passes
    // the button state on so that the two cases stay apart.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // As a child of the viewport the editor takes its rectangle in client pixels, the same
    // coordinates that PageToClient yields.
    editor_ = std::make_unique<ListCellEdit>(viewport());
    // Enter ends the editing as a click beside the editor does.
    editor_->SetConfirmHandler([this] {
        CloseEditor();
        setFocus(Qt::OtherFocusReason);
    });

    // Each bar is heard through two signals: arrow and page clicks arrive as actions, while thumb
    // drags and other value changes arrive as values.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(ScrollAxis::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(ScrollAxis::Vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValue(ScrollAxis::Horizontal, value); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValue(ScrollAxis::Vertical, value); });
}

// The print job and the editor work on the document, so both go before the view gives up its
// ownership mark. A document passed to SetDocument belongs to the caller and must still exist at
// this point.
PageView::~PageView()
{
    printing_->End();
    editor_.reset();
    if (document_) {
        document_->SetOwner(nullptr);
    }
}

void PageView::ApplyInitialSettings()
{
    Papersettings settings;
    document_->GetPageSettings(settings);
    ApplyInitialScale(settings);
    document_->SetPageSettings(settings);
}

// The editor and the print job are ended while the old document is still set, since both refer to
// it. The new document is not owned: it has to stay alive until the next switch or the end of the
// view, because its owner is reset then. Null brings back the view's own document. The scale stays
// the one the given document carries.
void PageView::SetDocument(ScriptList* document, std::shared_ptr<CellMeasures> measures)
{
    CloseEditor();
    printing_->End();
    document_->SetOwner(nullptr);
    document_ = document ? document : ownDocument_.get();
    document_->SetOwner(this);
    // The screen layout belongs to one document, so it is made anew; passing `measures` lets it
    // start from cell measurements that the caller holds.
    screen_ = PageLayout(document_->PageSettings(), std::move(measures));
    scrollX_ = 0;
    scrollY_ = 0;
    mouse_->Reset();
    verticalScrollScale_ = 1.0;
    viewport()->update();
}

// Records the path and tells the window title and the listener; it neither reads nor writes the
// file.
void PageView::SetLayoutPath(const std::string& path)
{
    layoutPath_ = path;
    setWindowTitle(QString::fromStdString(path));
    if (layoutPathListener_) {
        layoutPathListener_(path);
    }
}

// Virtual operations -------------------------------------------------------

void PageView::MoveColumn(int from, int to) { document_->GetList().MoveColumn(from, to); }

bool PageView::IsColumnEditable(int position)
{
    PaperList& list = document_->GetList();
    // A position that shows no column may give an index outside the list. The range check comes
    // before GetColumn, so such a position simply counts as not editable.
    const int column = list.GetColumnAtPosition(position);
    return column >= 0 && column < list.GetColumnCount() && list.GetColumn(column).IsEditable();
}

void PageView::OnRowClicked(int) {}

// Called in page mode after a page and its drag indicator are drawn, so whatever an override
// paints lies on top. The list mode does not call it.
void PageView::OnPageDrawn(DeviceContext&, int) {}

void PageView::OnNotALayout() { QApplication::beep(); }

// Zoom ---------------------------------------------------------------------

Point PageView::ClientMiddle() const { return Point{ClientWidth() / 2, ClientHeight() / 2}; }

// Changes the scale and then scrolls so that the page point `held` appears at the client point
// `at`. `held` must be worked out by the caller beforehand, under the old scale.
void PageView::ZoomTo(double scaleX, double scaleY, const PagePoint& held, Point at)
{
    // The editor sits on its cell as the old scale shows it.
    CloseEditor();
    Papersettings settings;
    document_->GetPageSettings(settings);
    settings.SetScale(scaleX, scaleY);
    document_->SetPageSettings(settings);
    // Geometry() reads the settings, so it may be asked only after the new scale is in the
    // document.
    const Point scroll = Geometry().ScrollShowing(held, at, pageCount_);
    scrollX_ = scroll.x;
    scrollY_ = scroll.y;
    viewport()->update();
}

void PageView::ZoomAbout(double scaleX, double scaleY, Point at)
{
    // The page point is converted as an argument, before ZoomTo touches the scale; this keeps the
    // spot under `at` in place.
    ZoomTo(scaleX, scaleY, ClientToPage(at.x, at.y), at);
}

void PageView::ZoomStep(bool in, Point at)
{
    const Papersettings& settings = document_->PageSettings();
    double (*const zoomed)(double) = in ? PageViewGeometry::ZoomedIn : PageViewGeometry::ZoomedOut;
    // Each axis is stepped from its own scale, so a document with two different scales is not
    // forced onto one, as the whole-page and page-width zooms do.
    ZoomAbout(zoomed(settings.GetScaleX()), zoomed(settings.GetScaleY()), at);
}

void PageView::ZoomIn() { ZoomStep(true, ClientMiddle()); }

void PageView::ZoomOut() { ZoomStep(false, ClientMiddle()); }

void PageView::ZoomWholePage()
{
    const PageViewGeometry geometry = Geometry();
    const std::optional<double> scale = geometry.WholePageScale();
    // No scale comes back when none can be worked out; the zoom then stays as it is.
    if (!scale) {
        return;
    }
    if (!geometry.PageMode()) {
        ZoomAbout(*scale, *scale, ClientMiddle());
        return;
    }
    // The page the user looks at, whole: its corner at the gaps' corner.
    const int page = ClientToPage(ClientMiddle().x, ClientMiddle().y).page;
    ZoomTo(*scale, *scale, PagePoint{page, Point{0, 0}}, Point{gaps_.left, gaps_.top});
}

void PageView::ZoomPageWidth()
{
    PageViewGeometry geometry = Geometry();
    // Pages are stacked higher than a window as a rule: the vertical bar
    // that shows then takes its width from the window before it is there.
    if (geometry.PageMode() && !verticalScrollBar()->isVisible()) {
        // A window 800 pixels wide with a bar of 16 is measured as 784, so the page still fits
        // once the bar has appeared.
        geometry = PageViewGeometry(document_->PageSettings(), gaps_,
                                    ClientWidth() - verticalScrollBar()->sizeHint().width(), ClientHeight(), scrollX_,
                                    scrollY_);
    }
    if (const std::optional<double> scale = geometry.PageWidthScale()) {
        ZoomAbout(*scale, *scale, ClientMiddle());
    }
}

// Coordinates and scrolling --------------------------------------------------

int PageView::ClientWidth() const { return viewport()->width(); }

int PageView::ClientHeight() const { return viewport()->height(); }

// A snapshot of the settings, window size and scroll position. It does not follow later changes,
// so code that moves the scroll position has to ask for a new one before converting again.
PageViewGeometry PageView::Geometry() const
{
    return PageViewGeometry(document_->PageSettings(), gaps_, ClientWidth(), ClientHeight(), scrollX_, scrollY_);
}

int PageView::CountScreenPages(DeviceContext& dc)
{
    // The settings may have changed since the last paint, so the layout gets them before the pages
    // are counted. The result is returned only; pageCount_ stays that of the last paint.
    screen_.SetPaper(document_->PageSettings());
    return CountPages(*document_, screen_, dc);
}

PagePoint PageView::ClientToPage(int x, int y) const { return Geometry().ClientToPage(x, y); }

Point PageView::PageToClient(int x, int y, int page) const { return Geometry().PageToClient(x, y, page); }

// Takes the position unchecked; the next paint pulls it back where it lies beyond the last page in
// page mode or where its bar is not needed.
void PageView::SetScrollPosition(int x, int y)
{
    CloseEditor();
    scrollX_ = x;
    scrollY_ = y;
    viewport()->update();
}

int PageView::ListRightEdgeClient() const
{
    // The left edge of the position after the last column is the right edge of the list: with
    // three columns, at positions 0 to 2, it asks for position 3.
    const int right = document_->GetColumnLeft(document_->GetList().GetColumnCount());
    return PageToClient(right, 0, scrollY_).x;
}

// The common way for arrows, page clicks, thumb and wheel. Thumb positions come in units of the
// bar, which is why the vertical cases also get verticalScrollScale_ to convert them.
void PageView::Scroll(ScrollAxis axis, ScrollAction action, int thumbPosition)
{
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
    if (axis == ScrollAxis::Vertical) {
        // The bar counts in scaled units: position 3000 at a scale of 2.0 puts the thumb at 1500.
        // Qt announces an action before it takes its own step over as the value, so setting the
        // value here replaces that step and one click does not scroll twice.
        verticalScrollBar()->setValue(static_cast<int>(scrollY_ / verticalScrollScale_));
    } else {
        horizontalScrollBar()->setValue(scrollX_);
    }
    updatingBars_ = false;
    viewport()->update();
}

void PageView::OnBarAction(ScrollAxis axis, int action)
{
    bool known = false;
    const ScrollAction step = ActionOf(action, &known);
    if (!known) {
        // Thumb moves (dragging, the wheel) arrive as value changes.
        return;
    }
    Scroll(axis, step);
}

void PageView::OnBarValue(ScrollAxis axis, int value)
{
    // The bars emit valueChanged from within setValue and setRange. While the flag is set the view
    // itself moves them, and treating that as a thumb drag would call Scroll again with a position
    // rounded to the bar's units.
    if (updatingBars_) {
        return;
    }
    Scroll(axis, ScrollAction::ThumbTrack, value);
}

void PageView::wheelEvent(QWheelEvent* event)
{
    // Touchpads send fractions of a notch (120 eighths of a degree).
    constexpr int kNotch = 120;
    wheelRemainder_ += event->angleDelta().y();
    // Division cuts towards zero and the rest is carried over with its sign: three events of 50
    // give 0, 0 and 1 notch and leave 30, and a single -130 gives -1 and leaves -10.
    const int notches = wheelRemainder_ / kNotch;
    wheelRemainder_ -= notches * kNotch;
    event->accept();
    const bool zoom = (event->modifiers() & Qt::ControlModifier) != 0;
    const Point mouse{event->position().toPoint().x(), event->position().toPoint().y()};
    // One step per notch, so several notches in one event zoom or scroll as far as the same
    // notches sent singly.
    for (int i = 0; i < std::abs(notches); ++i) {
        if (zoom) {
            // The point under the mouse stays under it.
            ZoomStep(notches > 0, mouse);
        } else {
            Scroll(ScrollAxis::Vertical, notches > 0 ? ScrollAction::LineBack : ScrollAction::LineForward);
        }
    }
}

void PageView::scrollContentsBy(int, int)
{
    // The view paints from scrollX/scrollY itself; moving the old pixels
    // would only be painted over.
}

void PageView::SetBar(ScrollAxis axis, const ScrollBarState& state)
{
    QScrollBar* bar = axis == ScrollAxis::Vertical ? verticalScrollBar() : horizontalScrollBar();
    updatingBars_ = true;
    if (state.visible) {
        // The highest value is the one where the visible part ends at the end of the range: a
        // range of 1000 with a page of 300 stops at 700. The range is set before the value,
        // because Qt clips the value to the range in force.
        bar->setRange(0, std::max(state.range - state.page, 0));
        bar->setPageStep(std::max(state.page, 1));
        bar->setValue(state.position);
    }
    const Qt::ScrollBarPolicy policy = state.visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (axis == ScrollAxis::Vertical) {
        // SetBar runs in every paint, and setting a policy lays the viewport out again, so this is
        // done only on a real change.
        if (verticalScrollBarPolicy() != policy) {
            setVerticalScrollBarPolicy(policy);
        }
    } else if (horizontalScrollBarPolicy() != policy) {
        setHorizontalScrollBarPolicy(policy);
    }
    updatingBars_ = false;
}

void PageView::UpdateScrollBars(const PageViewGeometry& geometry)
{
    const ScrollBarState horizontal = geometry.HorizontalBar();
    SetBar(ScrollAxis::Horizontal, horizontal);
    // Without a bar the user could not scroll back, so content that now fits returns to the
    // origin. The repaint is needed because the caller may still hold the old position.
    if (!horizontal.visible && scrollX_ != 0) {
        scrollX_ = 0;
        viewport()->update();
    }
    double scale = 1.0;
    const ScrollBarState vertical = geometry.VerticalBar(pageCount_, &scale);
    // Scroll converts between bar units and positions with this factor, so it must match the range
    // that SetBar sets next.
    verticalScrollScale_ = scale;
    SetBar(ScrollAxis::Vertical, vertical);
    if (!vertical.visible && scrollY_ != 0) {
        scrollY_ = 0;
        viewport()->update();
    }
}

// The list mode's counterpart of UpdateScrollBars. Here the vertical bar depends on whether the
// first and the last row are both in view, which is measured in client pixels.
void PageView::UpdateListScrollBars()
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
        const Rect first = screen_.GetRowRect(*document_, 0, &firstPage);
        int lastPage = -1;
        const Rect last = screen_.GetRowRect(*document_, rows - 1, &lastPage);
        // A page of -1 means that the layout has no place for the row; the list then does not
        // count as fully shown.
        if (firstPage >= 0 && lastPage >= 0) {
            const int firstTop = PageToClient(0, first.top, scrollY_).y;
            const int lastBottom = PageToClient(0, last.bottom, scrollY_).y;
            // The last row must end above the window's edge and above the band's: with a window
            // 600 high and a band ending at 580, a row ending at 590 is not shown whole.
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

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintClient(painter);
}

bool PageView::IsPrinting() const { return printing_->IsPrinting(); }

// Counts the pages first, since the bars and the loop over the pages rest on pageCount_. In page
// mode the bars are updated before drawing and the geometry is read again; in list mode they
// follow the drawing, and a position they reset shows in the repaint they request.
void PageView::PaintClient(QPainter& painter)
{
    QtDeviceContext dc(painter);
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    const Rect client{0, 0, clientWidth, clientHeight};
    PageViewGeometry geometry = Geometry();

    if (geometry.PageMode()) {
        dc.SelectPen(Pen{1, kBackgroundGrey});
        dc.SelectBrush(Brush::Solid(kBackgroundGrey));
        dc.Rectangle(client);
    }

    // Every page is counted, so "Seite N von M" and the scroll range are
    // those of the printout. The screen layout keeps the cells' measuring,
    // so after the first paint this is one pass over known row heights.
    screen_.SetPaper(document_->PageSettings());
    // At least one page, so an empty document still appears as a blank sheet.
    pageCount_ = std::max(CountPages(*document_, screen_, dc), 1);

    if (geometry.PageMode()) {
        UpdateScrollBars(geometry);
        // The bars may have reset a scroll position.
        geometry = Geometry();
        // Starts at the first page in view and stops at the first one out of view, so the drawing
        // work depends on the window and not on the length of the document.
        for (int page = geometry.FirstPageShown(); page < pageCount_ && geometry.IsPageVisible(page); ++page) {
            const Rect rect = geometry.PageRect(page);
            dc.SelectPen(Pen{1, kColorWhite});
            dc.SelectBrush(Brush::Solid(kColorWhite));
            dc.Rectangle(rect.Intersect(client));
            DrawPage(*document_, screen_, dc, rect.left, rect.top, page);
            mouse_->DrawDragIndicator(dc, page);
            OnPageDrawn(dc, page);
        }
        const int maxScroll = geometry.MaxScrollY(pageCount_);
        // Fewer pages or a smaller scale can leave the position beyond the end. It is pulled back
        // and painted once more; the next paint finds it at the limit, so the repaints do not go
        // on.
        if (scrollY_ > maxScroll) {
            scrollY_ = maxScroll;
            UpdateScrollBars(Geometry());
            viewport()->update();
        }
    } else {
        dc.SelectPen(Pen{1, kColorWhite});
        dc.SelectBrush(Brush::Solid(kColorWhite));
        dc.Rectangle(client);
        DrawPage(*document_, screen_, dc, -scrollX_, gaps_.top - scrollY_, scrollY_);
        mouse_->DrawDragIndicator(dc, scrollY_);
        UpdateListScrollBars();
    }
}

// Mouse ------------------------------------------------------------------------

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The click is tested against the pages as the window shows them: the
    // pagination the closing editor discards is only renewed afterwards,
    // so the click that ends an edit still marks or opens what it hits.
    const bool editorClosed = editor_->Close();
    mouse_->Press(event->position().toPoint(), event->modifiers().testFlag(Qt::ControlModifier),
                  event->modifiers().testFlag(Qt::ShiftModifier));
    // What CloseEditor would have done at once, made up for after the click. An editor that Press
    // opens meanwhile finds the old layout still in place.
    if (editorClosed) {
        document_->InvalidateLayout();
        viewport()->update();
    }
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    mouse_->Move(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    mouse_->Release(event->position().toPoint());
}

// Editor -------------------------------------------------------------------------

void PageView::EditCell(int position, int row)
{
    CloseEditor();
    const Rect column = document_->GetColumnRect(position);
    int page = -1;
    const Rect band = screen_.GetRowRect(*document_, row, &page);
    // Without a rectangle for the column or a page for the row there is nowhere to put the editor,
    // so none opens; an earlier one is closed all the same.
    if (column.IsEmpty() || band.IsEmpty() || page < 0) {
        return;
    }
    // The list mode has no page numbers; the scroll position is passed in their place, as
    // PaintClient does when it draws.
    const int onPage = document_->PageSettings().GetDrawAsPage() ? page : scrollY_;
    const Point topLeft = PageToClient(column.left, band.top, onPage);
    const Point bottomRight = PageToClient(column.right, band.bottom, onPage);
    // One pixel is left free on each side so that the cell's border stays visible: corners at
    // (100, 50) and (180, 66) give the pixels 101 to 179 and 51 to 65. OpenCell may still raise
    // the height to one line of text.
    editor_->OpenCell(*document_, position, row,
                      QRect(QPoint(topLeft.x + 1, topLeft.y + 1), QPoint(bottomRight.x - 1, bottomRight.y - 1)));
}

void PageView::EditElement(HFElement* element, int page)
{
    CloseEditor();
    // Null is allowed and only closes the editor that was open.
    if (!element) {
        return;
    }
    const Rect rect = document_->GetElementRect(element);
    if (rect.IsEmpty()) {
        return;
    }
    const int onPage = document_->PageSettings().GetDrawAsPage() ? page : scrollY_;
    const Point topLeft = PageToClient(rect.left, rect.top, onPage);
    const Point bottomRight = PageToClient(rect.right, rect.bottom, onPage);
    editor_->OpenElement(*document_, *element, ToQRect(Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
}

void PageView::SetCellEditListener(std::function<void(int row, int column, const std::string& text)> listener)
{
    editor_->SetCellListener(std::move(listener));
}

void PageView::CloseEditor()
{
    // The text has already gone into the document with each keystroke, so closing has nothing to
    // write back and only discards the pagination. Close is false when nothing was being edited,
    // which makes repeated calls cheap. The pointer test covers calls while there is no editor.
    if (editor_ && editor_->Close()) {
        document_->InvalidateLayout();
        viewport()->update();
    }
}

// Commands -------------------------------------------------------------------------

bool PageView::OnCommand(int id)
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
        // False tells the caller that the id does not belong to this view and may be handled
        // elsewhere.
        return false;
    }
}

bool PageView::IsCommandEnabled(int id) const
{
    switch (id) {
    case kIdFileSave:
    case kIdFileSaveAs:
    case kIdFilePrint:
    case kIdFilePrintDirect:
    case kIdFilePrintPreview:
        // The ids listed here are those that OnCommand handles; a new command has to be added to
        // both. While a print job runs, all of them are disabled.
        return !IsPrinting();
    default:
        return false;
    }
}

void PageView::OnFileSave()
{
    if (layoutPath_.empty()) {
        OnFileSaveAs();
        return;
    }
    // A SaveResult holds something only after a failure, so the condition is true exactly when
    // there is a message to show.
    if (const SaveResult failed = document_->SaveFile(layoutPath_, notifier_))
        notifier_.Inform(failed->message);
}

std::optional<std::string> PageView::AskLayoutFile()
{
    // Without a chooser the answer is the same as after a dismissed dialog. An empty path is
    // turned into no path below, so callers need to test only the optional.
    std::optional<std::string> path = saveFileChooser_ ? saveFileChooser_(this, layoutPath_) : std::nullopt;
    if (path && path->empty()) {
        path.reset();
    }
    return path;
}

void PageView::OnFileSaveAs()
{
    CloseEditor();
    const std::optional<std::string> path = AskLayoutFile();
    if (!path) {
        return;
    }
    SetLayoutPath(*path);
    if (const SaveResult failed = document_->SaveFile(*path, notifier_))
        notifier_.Inform(failed->message);
}

void PageView::OnFilePrint(bool direct)
{
    CloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog runs, so that it opens with the document's orientation and the user
    // can still change it.
    printing_->PrepareOrientation(printer);
    // `direct` skips the dialog. Otherwise a missing runner counts as a refusal, and nothing is
    // printed without the user's consent.
    if (!direct && !(printDialogRunner_ && printDialogRunner_(this, printer))) {
        return;
    }
    if (const PrintedPages printed = printing_->Print(printer); printed.failure) {
        notifier_.Inform(*printed.failure);
    }
}

void PageView::OnFilePrintPreview()
{
    CloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    printing_->PrepareOrientation(printer);
    if (previewRunner_) {
        // The preview calls back whenever it needs its pages and gets them from the same Print
        // that serves the paper. The callback uses the view, so the runner must be done with it
        // before the view goes.
        previewRunner_(this, printer, [this](QPrinter* target) {
            if (target) {
                printing_->Print(*target);
            }
        });
    }
}

} // namespace orvex
