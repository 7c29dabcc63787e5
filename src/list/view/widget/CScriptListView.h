#pragma once

#include "list/model/ScriptList.h"
#include "list/view/PageViewGeometry.h"
#include "list/view/PrintJob.h"
#include "list/view/widget/CommandIds.h"

#include <QAbstractScrollArea>
#include <QCursor>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace orvex {

class HFElement;
class ListCellEdit;
class QtDeviceContext;

/// The window in which a layout document is shown: its pages stacked one
/// below the other on a grey background (or, with DrawAsPage off, one
/// endless list), with zoom, scroll bars, saving of the layout script,
/// printing and print preview, row marking, column moving and resizing by
/// mouse, and an in-place editor for editable cells and header/footer
/// elements.
///
/// The view works on one layout document. By default it owns one, set up
/// with the default page settings and the scale of ApplyInitialScale;
/// SetDocument lets a derived view show a document that lives elsewhere
/// (for example inside its own inventory). The view is the document's owner
/// (ScriptList::Owner) while it shows it, so DrawPage calls OnDrawPage.
///
/// Printing follows the notifications of a print job: OnBeginPrinting
/// (snapshot of the layout, the printer's scale, the page count),
/// OnPrintPage for each page, OnEndPrinting (layout and screen settings put
/// back). While a job runs the view paints nothing on screen. Print() runs
/// a whole job onto a QPrinter or QPdfWriter; the commands print, direct
/// print and print preview use it.
///
/// The dialogs the view opens (save file, print, print preview) go through
/// replaceable functions so that tests and other callers need no person.
///
/// No Q_OBJECT: the view has no signals or slots of its own, so classes
/// deriving from it need no meta-object compiler either.
class CScriptListView : public QAbstractScrollArea, public ScriptList::Owner {
public:
    // Command ids the view handles (OnCommand).
    static constexpr int kIdFileSave = id::kFileSave;
    static constexpr int kIdFileSaveAs = id::kFileSaveAs;
    static constexpr int kIdFilePrint = id::kFilePrint;
    static constexpr int kIdFilePrintDirect = id::kFilePrintDirect;
    static constexpr int kIdFilePrintPreview = id::kFilePrintPreview;

    /// Default extension, filter and title of the save-as dialog.
    static constexpr const char* kLayoutExtension = "scl";
    static constexpr const char* kLayoutFilter = "Listen Dateien (*.scl *.txt)";

    /// Asks for the file a layout is saved to; `current` is the layout
    /// path so far (may be empty). Returns the chosen path or none for
    /// cancel. The default is a QFileDialog with an overwrite prompt.
    using SaveFileChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& current)>;
    /// Shows a print dialog for `printer`; true when the user confirmed.
    using PrintDialogRunner = std::function<bool(QWidget* parent, QPrinter& printer)>;
    /// Shows a preview of `printer`'s output; `paint` renders the document
    /// onto the printer the preview hands it.
    using PreviewRunner =
        std::function<void(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)>;

    explicit CScriptListView(QWidget* parent = nullptr);
    ~CScriptListView() override;
    CScriptListView(const CScriptListView&) = delete;
    CScriptListView& operator=(const CScriptListView&) = delete;

    // Document ------------------------------------------------------------

    /// The layout document shown.
    ScriptList& Document() { return *document_; }
    const ScriptList& Document() const { return *document_; }
    /// Shows `document` (not owned; it must outlive the view or be replaced
    /// first) instead of the view's own; null goes back to the own one. The
    /// document's page settings stay as they are; scroll position, marks
    /// anchor and drag states start afresh.
    void SetDocument(ScriptList* document);

    /// File the layout was last saved to; empty at start.
    const std::string& LayoutPath() const { return layoutPath_; }
    void SetLayoutPath(const std::string& path);

    // Virtual operations for derived views ----------------------------------

    /// Moves the column shown at display position `from` into the gap
    /// before position `to` (the column count means after the last).
    virtual void MoveColumn(int from, int to);
    /// Called by DrawPage after a page's list, before its header and footer
    /// elements. Does nothing by default.
    void OnDrawPage(DeviceContext& dc, int page) override;
    /// Whether the column shown at `position` may be edited in place: the
    /// column's own "Editable" attribute by default.
    virtual bool IsColumnEditable(int position);
    /// Called after a click on a row has been handled for marking. Does
    /// nothing by default.
    virtual void OnRowClicked(int row);
    /// Called after each page has been painted on screen. Does nothing by
    /// default.
    virtual void OnPageDrawn(DeviceContext& dc, int page);
    /// The document was handed something that is no layout: a beep.
    void OnNotALayout() override;

    // Zoom ------------------------------------------------------------------

    /// "Vergrößern": both scales × 1 ÷ 1.1.
    void ZoomIn();
    /// "Verkleinern": both scales × 1.1.
    void ZoomOut();
    /// "Ganze Seite zoomen": the whole page fits the window.
    void ZoomWholePage();
    /// "Zoom auf Seitenbreite": the page width fits the window (integer
    /// scale). Without usable room the scale stays as it is.
    void ZoomPageWidth();

    // Coordinates -----------------------------------------------------------

    /// The page and layout point under a client pixel.
    PagePoint ClientToPage(int x, int y) const;
    /// The client pixel of a layout point on `page`.
    Point PageToClient(int x, int y, int page) const;
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    /// Sets the scroll position (no limits applied) and repaints.
    void SetScrollPosition(int x, int y);
    const PageGaps& Gaps() const { return gaps_; }
    /// Page count of the last paint: every page, as the printout has them.
    int PageCount() const { return pageCount_; }
    /// 1.0, or the factor between scroll bar positions and scrollY when the
    /// range would exceed 65000.
    double VerticalScrollScale() const { return verticalScrollScale_; }
    /// Applies one scroll message as the scroll bars send it.
    void Scroll(ScrollAxis axis, ScrollAction action, int thumbPosition = 0);

    // Commands --------------------------------------------------------------

    /// Runs a command by id; false when the view does not handle it.
    virtual bool OnCommand(int id);
    /// Whether the view handles the command `id` (and it can run now).
    virtual bool IsCommandEnabled(int id) const;
    /// Save: with an empty layout path acts as SaveAs, otherwise writes the
    /// layout there.
    void OnFileSave();
    /// Save as: asks for a file, makes it the layout path and writes the
    /// layout there.
    void OnFileSaveAs();
    /// Print with the print dialog (direct: without it) onto the default
    /// printer.
    void OnFilePrint(bool direct = false);
    void OnFilePrintPreview();

    // Printing notifications ----------------------------------------------

    /// Sets the printer's orientation from the page: landscape when the
    /// page is wider than high.
    virtual void OnPreparePrinting(QPrinter& printer);
    /// Starts a print job whose pages go onto `painter` (active on a
    /// printer or PDF writer) for the paper `sheet`: keeps the screen page
    /// settings and a snapshot of the layout, sets the printer's scale and
    /// counts the pages. Returns the page count (0: nothing to print). The
    /// painter must stay active until OnEndPrinting.
    virtual int OnBeginPrinting(QPainter& painter, const PhysicalPage& sheet);
    /// Draws page `page` (1-based) of the running job so that the sheet's
    /// physical corner is the page corner.
    virtual void OnPrintPage(int page);
    /// Ends the job: header/footer elements and columns back from the
    /// snapshot, screen settings back.
    virtual void OnEndPrinting();
    /// OnBeginPrinting with the sheet of `device`.
    int BeginPrinting(QPainter& painter, QPagedPaintDevice& device);
    /// A whole job onto `device`: begin, every page, end. Returns the number
    /// of pages printed, or -1 with a German message in `error`.
    int Print(QPagedPaintDevice& device, std::string* error = nullptr);
    /// True between begin and end of a print job.
    bool IsPrinting() const { return printing_; }

    // Mouse interaction state -------------------------------------------------

    int MarkAnchor() const { return markAnchor_; }
    bool IsResizing() const { return resizeDrag_; }
    bool IsMovingColumn() const { return moveDrag_; }
    /// The in-place editor (hidden when nothing is edited).
    ListCellEdit& Editor() { return *editor_; }
    /// Opens the editor on the cell of `position` and `row`.
    void EditCell(int position, int row);
    /// Opens the editor on a header or footer element as it stands on
    /// `page`.
    void EditElement(HFElement* element, int page = 0);
    /// Closes the editor (when open): the layout is paginated again and the
    /// window repainted.
    void CloseEditor();

    // Seams -----------------------------------------------------------------

    void SetSaveFileChooser(SaveFileChooser chooser) { saveFileChooser_ = std::move(chooser); }
    /// Asks for a file to save the layout to, as the save-as command does
    /// (offering the layout's path so far); none for cancel.
    std::optional<std::string> AskLayoutFile();
    void SetPrintDialogRunner(PrintDialogRunner runner) { printDialogRunner_ = std::move(runner); }
    void SetPreviewRunner(PreviewRunner runner) { previewRunner_ = std::move(runner); }
    /// Called with the new layout path after Save As (the frame's title
    /// follows it).
    void SetLayoutPathListener(std::function<void(const std::string&)> listener)
    {
        layoutPathListener_ = std::move(listener);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    /// A notch of the wheel scrolls one line step (a fortieth of a page,
    /// about three lines of the list's text), whatever the page count;
    /// with Ctrl it zooms in (away from the user) or out.
    void wheelEvent(QWheelEvent* event) override;

    /// Paints the view (page or list mode) onto `painter`, which covers the
    /// client area. Used by paintEvent; derived views may draw through it
    /// into an off-screen image.
    void PaintClient(QPainter& painter);
    /// The geometry of the current state.
    PageViewGeometry Geometry() const;
    /// Client size in pixels (the viewport).
    int ClientWidth() const;
    int ClientHeight() const;

private:
    void ApplyInitialSettings();
    /// A left-button press at a client point, the editor already closed.
    void PressAt(const QPoint& at, Qt::KeyboardModifiers keys);
    void SetScale(double scale);
    /// Page mode: both bars from the page size and the estimated pages.
    void UpdateScrollBars(const PageViewGeometry& geometry);
    /// List mode: the bars from the columns' right edge and the rows shown.
    void UpdateListScrollBars();
    void SetBar(ScrollAxis axis, const ScrollBarState& state);
    void OnBarAction(ScrollAxis axis, int action);
    void OnBarValue(ScrollAxis axis, int value);
    void DrawDragIndicator(DeviceContext& dc, int page);
    void ShowResizeCursor(bool on);
    int ListRightEdgeClient() const;

    std::unique_ptr<ScriptList> ownDocument_;
    ScriptList* document_ = nullptr;
    int scrollX_ = 0;
    int scrollY_ = 0;
    PageGaps gaps_;
    std::string layoutPath_;
    double verticalScrollScale_ = 1.0;
    int pageCount_ = 1;
    bool printing_ = false;

    int markAnchor_ = 0;
    bool resizeDrag_ = false;
    int resizePosition_ = 0;
    bool moveDrag_ = false;
    int moveFrom_ = 0;
    int moveTo_ = 0;
    bool mouseCaptured_ = false;
    Point lastMousePoint_;
    bool resizeCursorShown_ = false;

    std::unique_ptr<PrintJob> printJob_;
    std::unique_ptr<QtDeviceContext> printDc_;
    std::unique_ptr<ListCellEdit> editor_;
    bool updatingBars_ = false;
    int wheelRemainder_ = 0; ///< eighths of a degree not yet a whole notch

    SaveFileChooser saveFileChooser_;
    PrintDialogRunner printDialogRunner_;
    PreviewRunner previewRunner_;
    std::function<void(const std::string&)> layoutPathListener_;
};

} // namespace orvex
