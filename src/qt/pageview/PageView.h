#pragma once

#include "list/model/ScriptList.h"
#include "list/view/PageLayout.h"
#include "list/view/PageViewGeometry.h"
#include "qt/pageview/CommandIds.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPrinter;

namespace orvex {

class Notifier;

class HFElement;
class ListCellEdit;
class PageViewMouse;
class PageViewPrinting;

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
/// (ScriptList::Owner) while it shows it.
///
/// The view draws the document through a page layout of its own (the
/// screen's: zoom, page breaks, row heights, fonts); the document is only
/// read by drawing. What the user changes through the view (column widths
/// and order, in-place edits) changes the document, and the screen layout
/// follows on the next paint.
///
/// The mouse (marking, resizing and moving columns, opening the editor) is
/// PageViewMouse's, the print jobs and their state are PageViewPrinting's
/// (Printing()); the commands print, direct print and print preview run
/// their jobs through it. Each job lays the pages out on its own, so the
/// view goes on painting while a job runs.
///
/// Zooming keeps the place the user looks at: the layout point under the
/// mouse for Ctrl+wheel, the one at the middle of the window for the zoom
/// commands.
///
/// The dialogs the view opens (save file, print, print preview) go through
/// replaceable functions so that tests and other callers need no person.
///
/// No Q_OBJECT: the view has no signals or slots of its own, so classes
/// deriving from it need no meta-object compiler either.
class PageView : public QAbstractScrollArea, public ScriptList::Owner {
public:
    // Command ids the view handles (OnCommand).
    static constexpr int kIdFileSave = id::kFileSave;
    static constexpr int kIdFileSaveAs = id::kFileSaveAs;
    static constexpr int kIdFilePrint = id::kFilePrint;
    static constexpr int kIdFilePrintDirect = id::kFilePrintDirect;
    static constexpr int kIdFilePrintPreview = id::kFilePrintPreview;

    /// Default extension, filter and title of the save-as dialog.
    static constexpr const char* kLayoutExtension = "scl";
    static constexpr const char* kLayoutFilter = "Listendateien (*.scl *.txt)";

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

    /// What the view tells the user (a layout that cannot be saved, a print
    /// that failed) goes to `notifier`, which outlives the view.
    explicit PageView(Notifier& notifier, QWidget* parent = nullptr);
    ~PageView() override;
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // Document ------------------------------------------------------------

    /// The layout document shown.
    ScriptList& Document() { return *document_; }
    const ScriptList& Document() const { return *document_; }
    /// Shows `document` (not owned; it must outlive the view or be replaced
    /// first) instead of the view's own; null goes back to the own one. The
    /// document's page settings stay as they are; scroll position, marks
    /// anchor, drag states and the screen layout start afresh. `measures`
    /// (may be null) are cell measures of the document that its owner keeps
    /// (for example a fitting's): the screen takes them instead of
    /// measuring every cell again.
    void SetDocument(ScriptList* document, std::shared_ptr<CellMeasures> measures = nullptr);

    /// The page layout the screen shows: pages as on paper, at the zoom.
    const PageLayout& ScreenLayout() const { return screen_; }
    /// Counts the pages of the screen layout on `dc`, as the next paint
    /// does: a thread that has just filled the list may count them while
    /// the view paints nothing else.
    int CountScreenPages(DeviceContext& dc);

    /// File the layout was last saved to; empty at start.
    const std::string& LayoutPath() const { return layoutPath_; }
    void SetLayoutPath(const std::string& path);

    // Virtual operations for derived views ----------------------------------

    /// Moves the column shown at display position `from` into the gap
    /// before position `to` (the column count means after the last).
    virtual void MoveColumn(int from, int to);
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

    /// "Vergrößern": both scales × 1 ÷ 1.1; the point at the middle of the
    /// window stays there.
    void ZoomIn();
    /// "Verkleinern": both scales × 1.1, about the middle as ZoomIn.
    void ZoomOut();
    /// "Ganze Seite zoomen": the whole page fits the window; the page at the
    /// middle of the window is shown whole.
    void ZoomWholePage();
    /// "Zoom auf Seitenbreite": the page width fits the window (integer
    /// scale); the point at the middle of the window keeps its height.
    /// Without usable room the scale stays as it is.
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

    // Print jobs, mouse, editor ---------------------------------------------

    /// The view's print jobs: the footer choice, the running job, a whole
    /// job onto a device.
    PageViewPrinting& Printing() { return *printing_; }
    const PageViewPrinting& Printing() const { return *printing_; }
    /// True while a print job runs.
    bool IsPrinting() const;
    /// Row marks' anchor and the column drags.
    const PageViewMouse& Mouse() const { return *mouse_; }

    /// The in-place editor (hidden when nothing is edited).
    ListCellEdit& Editor() { return *editor_; }
    /// Opens the editor on the cell of `position` and `row`.
    void EditCell(int position, int row);
    /// Opens the editor on a header or footer element as it stands on
    /// `page`.
    void EditElement(HFElement* element, int page = 0);
    /// Called after each change of a cell edited in place, with list row,
    /// column index and the cell's new text: the owner of the record the
    /// list shows takes it over there. None by default.
    void SetCellEditListener(std::function<void(int row, int column, const std::string& text)> listener);
    /// Closes the editor (when open): the screen layout follows the edited
    /// document and the window is repainted.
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
    /// The notifier the view was made with.
    Notifier& UserNotifier() const { return notifier_; }

private:
    void ApplyInitialSettings();
    /// Sets both scales and scrolls so that the layout point `held` comes
    /// to the client pixel `at`, as far as the scroll range allows.
    void ZoomTo(double scaleX, double scaleY, const PagePoint& held, Point at);
    /// ZoomTo, keeping the layout point under the client pixel `at`.
    void ZoomAbout(double scaleX, double scaleY, Point at);
    /// One step in (× 1 ÷ 1.1) or out (× 1.1) about the client pixel `at`.
    void ZoomStep(bool in, Point at);
    Point ClientMiddle() const;
    /// Page mode: both bars from the page size and the estimated pages.
    void UpdateScrollBars(const PageViewGeometry& geometry);
    /// List mode: the bars from the columns' right edge and the rows shown.
    void UpdateListScrollBars();
    void SetBar(ScrollAxis axis, const ScrollBarState& state);
    void OnBarAction(ScrollAxis axis, int action);
    void OnBarValue(ScrollAxis axis, int value);
    int ListRightEdgeClient() const;

    Notifier& notifier_;
    std::unique_ptr<ScriptList> ownDocument_;
    ScriptList* document_ = nullptr;
    PageLayout screen_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    PageGaps gaps_;
    std::string layoutPath_;
    double verticalScrollScale_ = 1.0;
    int pageCount_ = 1;

    std::unique_ptr<PageViewMouse> mouse_;
    std::unique_ptr<PageViewPrinting> printing_;
    std::unique_ptr<ListCellEdit> editor_;
    bool updatingBars_ = false;
    int wheelRemainder_ = 0; ///< eighths of a degree not yet a whole notch

    SaveFileChooser saveFileChooser_;
    PrintDialogRunner printDialogRunner_;
    PreviewRunner previewRunner_;
    std::function<void(const std::string&)> layoutPathListener_;
};

} // namespace orvex
