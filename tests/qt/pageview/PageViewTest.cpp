#include "list/elements/HFText.h"
#include "list/view/PageRendering.h"
#include "qt/pageview/PageView.h"
#include "qt/pageview/ListCellEdit.h"
#include "qt/pageview/PageViewMouse.h"
#include "qt/pageview/PageViewPrinting.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/DocumentPrintSource.h"
#include "support/RecordingNotifier.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/qt/QtTestApplication.h"

#include "support/ViewTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvex {
namespace {

using test::ListDocument;

/// A view that records the notifications a derived view receives.
class RecordingView : public PageView {
public:
    RecordingView() : PageView(test::Quiet()) {}
    void OnRowClicked(int row) override { clickedRows.push_back(row); }
    void OnPageDrawn(DeviceContext&, int page) override { drawnPages.push_back(page); }

    std::vector<int> clickedRows;
    std::vector<int> drawnPages;
};

// Three columns of 150, 200 and 250 pixels at scale 20 (3000, 4000, 5000
// layout units), a header row of 25 and rows of 50 pixels; the page is 1450
// × 525 pixels without header and footer bands.
class PageViewTest : public testing::Test {
protected:
    PageViewTest()
    {
        doc.Settings().SetScale(20, 20);
        doc.AddRows(40, 1000);
        view.SetDocument(&doc.document);
        view.resize(800, 600);
        view.show();
        Paint();
    }

    QImage Paint() { return view.viewport()->grab().toImage(); }

    /// Client pixel of a layout point on page 0.
    QPoint At(int x, int y, int page = 0) const
    {
        const Point p = view.PageToClient(x, y, page);
        return QPoint(p.x, p.y);
    }
    /// The middle of row `row` (on page 0) in the column starting at `x`.
    QPoint RowPoint(int row, int x = 500) const { return At(x, 500 + row * 1000 + 500); }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), button, buttons, keys);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    std::string Marks(int rows)
    {
        std::string marks;
        for (int r = 0; r < rows; ++r)
            marks += doc.List().IsRowMarked(r) ? '1' : '0';
        return marks;
    }

    QApplication& app = test::QtTestApplication(); // before any widget
    ListDocument doc{{3000, 4000, 5000}};
    RecordingView view;
};

TEST_F(PageViewTest, OwnDocumentStartsAtTheScreenScale)
{
    PageView fresh(test::Quiet());
    const Papersettings& s = fresh.Document().PageSettings();
    EXPECT_DOUBLE_EQ(s.GetScaleX(), 29000.0 / 1280);
    EXPECT_DOUBLE_EQ(s.GetScaleY(), 20700.0 / 1024);
    EXPECT_EQ(fresh.Document().GetOwner(), &fresh);
    EXPECT_EQ(doc.document.GetOwner(), &view);
}

TEST_F(PageViewTest, PaintsWhitePagesOnGreyAndReportsEachVisiblePage)
{
    view.drawnPages.clear();
    const QImage image = Paint();
    const QColor grey(200, 200, 200);
    EXPECT_EQ(image.pixelColor(5, 5), grey) << "left of and above the first page";
    // Inside the first column's cell, away from text and grid lines.
    const QPoint cell = RowPoint(0, 2800);
    EXPECT_EQ(image.pixelColor(cell), QColor(Qt::white));
    // Page 0 ends at 20 + 525; the gap below it is grey, page 1 follows.
    EXPECT_EQ(image.pixelColor(700, 20 + 525 + 10), grey);
    EXPECT_EQ(image.pixelColor(700, 20 + 525 + 25), QColor(Qt::white));
    EXPECT_EQ(view.drawnPages, (std::vector<int>{0, 1}));
}

TEST_F(PageViewTest, AWheelNotchScrollsALineStepWhateverThePageCountAndCtrlZooms)
{
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(100, 100);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    // A fortieth of the stride of 525 + 20 pixels a page: 13 pixels.
    const int step = static_cast<int>(0.025 * (525 + 20));
    for (int rows : {40, 4000}) {
        SCOPED_TRACE(rows);
        doc.List().ClearRows();
        doc.AddRows(rows, 1000);
        view.SetScrollPosition(0, 0);
        Paint();
        wheel(-120);
        EXPECT_EQ(view.ScrollY(), step);
        wheel(-120 * 2);
        EXPECT_EQ(view.ScrollY(), 3 * step);
        wheel(-60); // half a notch waits for its other half
        EXPECT_EQ(view.ScrollY(), 3 * step);
        wheel(-60);
        EXPECT_EQ(view.ScrollY(), 4 * step);
        wheel(120);
        EXPECT_EQ(view.ScrollY(), 3 * step);
    }
    const double scale = doc.Settings().GetScaleX();
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), scale * 0.9090909090909091) << "Ctrl and away: zoom in";
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), scale * 0.9090909090909091 * 1.1);
}

TEST_F(PageViewTest, ZoomingKeepsThePlaceTheUserLooksAt)
{
    doc.List().ClearRows();
    doc.AddRows(200, 1000); // 20 pages
    const auto wheel = [&](QPoint at, int delta) {
        QWheelEvent event(QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    const QPoint middle(view.viewport()->width() / 2, view.viewport()->height() / 2);
    struct Case {
        const char* name;
        QPoint scrolledTo;
        QPoint kept; ///< the client pixel whose layout point must stay there
        std::function<void()> zoom;
    };
    const Case cases[] = {
        {"Ctrl+wheel away: in about the mouse", {300, 2000}, {150, 120}, [&] { wheel({150, 120}, 120); }},
        {"Ctrl+wheel towards: out about the mouse", {300, 2000}, {600, 450}, [&] { wheel({600, 450}, -120); }},
        {"two notches at once", {300, 2000}, {500, 100}, [&] { wheel({500, 100}, 240); }},
        {"Vergrößern: about the middle", {300, 2000}, middle, [&] { view.ZoomIn(); }},
        {"Verkleinern: about the middle", {300, 2000}, middle, [&] { view.ZoomOut(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Settings().SetScale(20, 20);
        view.SetScrollPosition(c.scrolledTo.x(), c.scrolledTo.y());
        Paint();
        const PagePoint held = view.ClientToPage(c.kept.x(), c.kept.y());
        const double scale = doc.Settings().GetScaleX();
        c.zoom();
        Paint();
        ASSERT_NE(doc.Settings().GetScaleX(), scale);
        const Point now = view.PageToClient(held.point.x, held.point.y, held.page);
        EXPECT_NEAR(now.x, c.kept.x(), 1);
        EXPECT_NEAR(now.y, c.kept.y(), 1);
    }

    // Near the top left the point cannot stay: the view does not scroll
    // before its start.
    doc.Settings().SetScale(20, 20);
    view.SetScrollPosition(0, 0);
    Paint();
    wheel({700, 500}, -120);
    Paint();
    EXPECT_EQ(view.ScrollX(), 0);
    EXPECT_EQ(view.ScrollY(), 0);

    // The page width keeps the height looked at; the whole page shows the
    // page at the middle from its top.
    doc.Settings().SetScale(20, 20);
    view.SetScrollPosition(300, 3000);
    Paint();
    PagePoint held = view.ClientToPage(middle.x(), middle.y());
    view.ZoomPageWidth();
    Paint();
    EXPECT_EQ(view.ScrollX(), 0);
    EXPECT_NEAR(view.PageToClient(held.point.x, held.point.y, held.page).y, middle.y(), 1);
    held = view.ClientToPage(middle.x(), middle.y());
    view.ZoomWholePage();
    Paint();
    EXPECT_EQ(view.PageToClient(0, 0, held.page), (Point{20, 20})) << "page " << held.page << " in the gaps' corner";
}

TEST_F(PageViewTest, ZoomCommandsChangeBothScales)
{
    const int usable = view.viewport()->width() - 40;
    // The least whole scale at which the page fits beside the gaps and the
    // vertical bar that the stacked pages need.
    const QScrollBar& bar = *view.verticalScrollBar();
    const int room = usable - (bar.isVisible() ? 0 : bar.sizeHint().width());
    const int fitting = (29000 + room - 1) / room;
    view.ZoomPageWidth();
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), fitting);
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleY(), fitting);
    EXPECT_LE(29000 / doc.Settings().GetScaleX(), room);
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleY(), fitting * 0.9090909090909091);
    view.ZoomOut();
    view.ZoomWholePage();
    const double whole = std::max(29000.0 / usable, 10500.0 / (view.viewport()->height() - 40));
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), whole);

    // A window no wider than the gaps keeps the scale.
    view.resize(30, 30);
    view.ZoomPageWidth();
    view.ZoomWholePage();
    EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), whole);
}

TEST_F(PageViewTest, ScrollBarsFollowThePagesAndScrollTheView)
{
    QScrollBar* vertical = view.verticalScrollBar();
    QScrollBar* horizontal = view.horizontalScrollBar();
    ASSERT_TRUE(vertical->isVisible());
    ASSERT_TRUE(horizontal->isVisible()) << "1450 pixels of page in an 800 pixel window";
    Paint(); // again in the window the bars left
    const int stride = 525 + 20;
    const int total = view.PageCount() * stride + 20;
    EXPECT_EQ(vertical->maximum(), total - view.viewport()->height());

    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.ScrollY(), static_cast<int>(0.025 * stride));
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.ScrollY(), static_cast<int>(0.025 * stride) + stride);
    vertical->setValue(1000); // the thumb dragged
    EXPECT_EQ(view.ScrollY(), 1000);
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.ScrollX(), 1450 / 4);

    // The page now shown at the top is the one scrolled to.
    view.drawnPages.clear();
    Paint();
    ASSERT_FALSE(view.drawnPages.empty());
    EXPECT_EQ(view.drawnPages.front(), 1000 / stride);

    // Zoomed out so far that everything fits, the bars go and the position
    // returns to 0.
    doc.Settings().SetScale(2000, 2000);
    Paint();
    Paint();
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_EQ(view.ScrollX(), 0);
    EXPECT_EQ(view.ScrollY(), 0);
}

TEST_F(PageViewTest, ListModeScrollsByRows)
{
    doc.Settings().SetDrawAsPage(false);
    Paint();
    Paint();
    QScrollBar* vertical = view.verticalScrollBar();
    ASSERT_TRUE(vertical->isVisible()) << "40 rows of 50 pixels";
    EXPECT_EQ(vertical->maximum(), 39) << "every row can come first";
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.ScrollY(), 8);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view.ScrollY(), 7);
    // The list starts at the row scrolled to: a click on the first row
    // shown is a click on row 7.
    doc.Settings().SetListFlags(Papersettings::kRowsMarkable);
    Paint();
    Click(At(500, 1000));
    EXPECT_TRUE(doc.List().IsRowMarked(7));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "600 pixels of columns in 800";

    // Scrolled down, the bar stays to bring the first rows back; from the
    // top, three rows fit the window and the bar goes.
    doc.List().ClearRows();
    doc.AddRows(3, 1000);
    view.SetScrollPosition(0, 2);
    Paint();
    Paint();
    EXPECT_TRUE(vertical->isVisible());
    view.SetScrollPosition(0, 0);
    Paint();
    Paint();
    EXPECT_FALSE(vertical->isVisible());
}

TEST_F(PageViewTest, ClicksMarkRowsAndReportThem)
{
    doc.Settings().SetListFlags(Papersettings::kRowsMarkable | Papersettings::kMultipleMarks);
    Click(RowPoint(7));
    Click(RowPoint(3), Qt::ShiftModifier);
    EXPECT_EQ(Marks(10), "0001111100");
    EXPECT_EQ(view.Mouse().MarkAnchor(), 7);
    Click(RowPoint(5), Qt::ControlModifier);
    EXPECT_EQ(Marks(10), "0001101100");
    EXPECT_EQ(view.clickedRows, (std::vector<int>{7, 3, 5}));

    // Not markable: the click is still reported, nothing is marked.
    doc.Settings().SetListFlags(0);
    doc.List().ClearMarks();
    Click(RowPoint(2));
    EXPECT_EQ(Marks(10), "0000000000");
    EXPECT_EQ(view.clickedRows.back(), 2);
}

TEST_F(PageViewTest, DraggingABorderResizesTheColumnLeftOfIt)
{
    doc.Settings().SetListFlags(Papersettings::kColumnsSizable);
    // 40 pixels right are 800 layout units.
    const std::uint64_t revision = doc.document.Revision();
    Drag(RowPoint(1, 3000), RowPoint(1, 3000) + QPoint(40, 0));
    EXPECT_EQ(doc.List().GetHeader(0).GetSize().width, 3800);
    EXPECT_FALSE(view.Mouse().IsResizing());
    EXPECT_NE(doc.document.Revision(), revision) << "the screen layout paginates again";

    // The border left of the first column is no column's right border.
    Drag(RowPoint(1, 0), RowPoint(1, 0) + QPoint(40, 0));
    EXPECT_EQ(doc.List().GetHeader(0).GetSize().width, 3800);

    // Without the flag a border drag does nothing.
    doc.Settings().SetListFlags(0);
    Drag(RowPoint(1, 3800), RowPoint(1, 3800) + QPoint(40, 0));
    EXPECT_EQ(doc.List().GetHeader(0).GetSize().width, 3800);
}

TEST_F(PageViewTest, DraggingAHeaderMovesTheColumn)
{
    doc.Settings().SetListFlags(Papersettings::kColumnsMovable);
    const QPoint header = At(1000, 250);
    // Past the right edge of the last column (12000): to the end.
    Mouse(QEvent::MouseButtonPress, header, Qt::LeftButton);
    EXPECT_TRUE(view.Mouse().IsMovingColumn());
    Mouse(QEvent::MouseMove, At(13000, 3000), Qt::LeftButton);
    // The indicator: the boundary line at the drop position, in blue.
    const QImage image = Paint();
    const QPoint boundary = At(12000, 6000);
    EXPECT_EQ(image.pixelColor(boundary), QColor(0, 0, 255));
    Mouse(QEvent::MouseButtonRelease, At(13000, 3000), Qt::NoButton);
    EXPECT_FALSE(view.Mouse().IsMovingColumn());
    EXPECT_EQ(doc.List().GetColumnOrderText(), "000100020000");

    // Onto the boundary between the (now) first and second column.
    Drag(At(11000, 250), At(3100, 250));
    EXPECT_EQ(doc.List().GetColumnOrderText(), "000100000002");

    // Without the flag nothing moves.
    doc.Settings().SetListFlags(0);
    Drag(At(1000, 250), At(13000, 250));
    EXPECT_EQ(doc.List().GetColumnOrderText(), "000100000002");
}

TEST_F(PageViewTest, EditorWritesEveryChangeIntoTheCellAndClosesOnTheNextClick)
{
    doc.List().GetColumn(1).editable = true;
    Click(RowPoint(2, 5000));
    ListCellEdit& editor = view.Editor();
    ASSERT_TRUE(editor.IsActive());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.toPlainText(), "r2c1");
    EXPECT_GE(editor.height(), editor.MinimumCellHeight());
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor(230, 230, 255));
    // The editor sits on the cell, inside it by one pixel.
    EXPECT_EQ(editor.geometry().topLeft(), At(3000, 2500) + QPoint(1, 1));

    QTest::keyClicks(&editor, "xy");
    EXPECT_EQ(doc.List().GetCellText(1, 2), "r2c1xy") << "changed at once, before closing";

    Paint();
    const std::uint64_t revision = doc.document.Revision();
    Click(RowPoint(5, 500)); // a column that is not editable
    EXPECT_FALSE(editor.IsActive());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_NE(doc.document.Revision(), revision) << "closing makes the screen paginate again";

    // The click that ends one edit opens the next, without a paint between.
    Paint();
    Click(RowPoint(2, 5000));
    ASSERT_TRUE(editor.IsActive());
    Click(RowPoint(1, 5000));
    ASSERT_TRUE(editor.IsActive());
    EXPECT_EQ(editor.Row(), 1);

    // Scrolling closes the editor too.
    ASSERT_TRUE(editor.IsActive());
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(editor.IsActive());
}

TEST_F(PageViewTest, EditorScrollsItsTextWithoutScrollBars)
{
    // A cell one line high has no room for scroll bars: they would cover
    // the text. The control scrolls by itself to keep the cursor in view.
    doc.List().GetColumn(1).editable = true;
    doc.List().SetCell(2, 1, std::string(200, 'x'), 0, 0);
    Click(RowPoint(2, 5000));
    ListCellEdit& editor = view.Editor();
    ASSERT_TRUE(editor.IsActive());
    QTest::keyClicks(&editor, "yz");
    for (const char* line : {"2", "3", "4", "5", "6"}) {
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&editor, line);
    }
    EXPECT_FALSE(editor.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(editor.verticalScrollBar()->isVisible());
    EXPECT_EQ(editor.viewport()->height(), editor.height() - 2 * editor.frameWidth());
    EXPECT_GT(editor.verticalScrollBar()->value(), 0) << "the cursor's line stays in view";
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_GT(editor.horizontalScrollBar()->value(), 0) << "the end of a long line is brought into view";
}

TEST_F(PageViewTest, EditableHeaderElementsAreEditedInPlace)
{
    doc.Settings().SetHeaderEnable(true);
    doc.Settings().SetHeaderSize(2000);
    auto text = std::make_unique<HFText>();
    text->SetPosition(1000, 200, 9000, 1200);
    text->SetText("Firma");
    HFText* element = text.get();
    doc.document.HeaderElements().push_back(std::move(text));
    Paint();

    Click(At(2000, 500));
    EXPECT_FALSE(view.Editor().IsActive()) << "not editable";

    element->SetEditable(true);
    Click(At(2000, 500));
    ASSERT_TRUE(view.Editor().IsActive());
    EXPECT_EQ(view.Editor().toPlainText(), "Firma");
    QTest::keyClick(&view.Editor(), Qt::Key_End);
    QTest::keyClick(&view.Editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&view.Editor(), "GmbH");
    EXPECT_EQ(element->GetText(), "Firma\nGmbH");
    // Enter confirms: the editor closes and the text stays.
    QTest::keyClick(&view.Editor(), Qt::Key_Return);
    EXPECT_FALSE(view.Editor().IsActive());
    EXPECT_EQ(element->GetText(), "Firma\nGmbH");
}

TEST_F(PageViewTest, SaveAsAsksForTheFileAndSaveWritesThereAgain)
{
    test::TempDir dir;
    const std::string path = dir.File("liste.scl");
    int asked = 0;
    std::optional<std::string> answer;
    view.SetSaveFileChooser([&](QWidget*, const std::string&) {
        ++asked;
        return answer;
    });
    std::string announced;
    view.SetLayoutPathListener([&](const std::string& p) { announced = p; });

    // Without a layout path Save asks; cancelling writes nothing.
    EXPECT_TRUE(view.OnCommand(PageView::kIdFileSave));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(test::Exists(path));
    EXPECT_TRUE(view.LayoutPath().empty());

    answer = path;
    EXPECT_TRUE(view.OnCommand(PageView::kIdFileSaveAs));
    EXPECT_EQ(view.LayoutPath(), path);
    EXPECT_EQ(announced, path);
    EXPECT_EQ(view.windowTitle().toStdString(), path);
    const std::string first = test::ReadFile(path);
    EXPECT_NE(first.find("ScriptList"), std::string::npos);

    // Save goes to the same file without asking.
    doc.List().GetHeader(0).SetText("Neu", 0, 0);
    view.OnFileSave();
    EXPECT_EQ(asked, 2);
    EXPECT_NE(test::ReadFile(path).find("Neu"), std::string::npos);

    EXPECT_TRUE(view.IsCommandEnabled(PageView::kIdFilePrintPreview));
    EXPECT_FALSE(view.OnCommand(32787)) << "not a command of the page view";
}

TEST_F(PageViewTest, PrintingDrawsEveryPageAndPutsTheScreenBack)
{
    doc.AddRows(60, 1000);
    auto footer = std::make_unique<HFText>();
    footer->SetText("Fuss");
    footer->SetPosition(0, 0, 5000, 1000);
    doc.document.FooterElements().push_back(std::move(footer));
    doc.Settings().SetFooterEnable(false);
    const double screenScale = doc.Settings().GetScaleX();
    struct Case {
        const char* name;
        FooterOnPaper footer;
        bool footerOnPaper;
    };
    for (const Case& c : {Case{"footer as the layout has it", FooterOnPaper::AsLayout, false},
                          Case{"footer on paper", FooterOnPaper::Always, true}}) {
        SCOPED_TRACE(c.name);
        view.Printing().SetFooter(c.footer);
        test::TempDir dir;
        PrintedPages printed;
        {
            QPdfWriter pdf(QString::fromStdString(dir.File("liste.pdf")));
            pdf.setResolution(100);
            printed = view.Printing().Print(pdf);
        }
        EXPECT_FALSE(printed.failure);
        ASSERT_GT(printed.pages, 1);
        EXPECT_EQ(test::PdfPageCount(dir.File("liste.pdf")), printed.pages);
        const std::string text = test::PdfText(dir.File("liste.pdf"));
        EXPECT_EQ(text.find("Fuss") != std::string::npos, c.footerOnPaper);
        EXPECT_FALSE(view.IsPrinting());
        EXPECT_DOUBLE_EQ(doc.Settings().GetScaleX(), screenScale);
        EXPECT_EQ(doc.Settings().GetPageWidth(), 29000);
        EXPECT_FALSE(doc.Settings().GetFooterEnable()) << "the screen as before";
        EXPECT_EQ(doc.List().GetColumnCount(), 3);
    }
}

// The page view and paper draw a cell through the same shaping: the text's
// ink in the view is the very ink of the page drawn for paper at the same
// scale and place, where the glyphs come from the printing faces.
TEST_F(PageViewTest, ShapedCellsLookOnScreenAsOnPaper)
{
    const char* texts[] = {"تقرير الميزانية", "Bericht שלום 2025", "वार्षिक रिपोर्ट"};
    for (int i = 0; i < 3; ++i)
        doc.List().SetCell(i, i, texts[i]);
    const QImage screen = Paint();

    QImage paper(screen.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        QtDeviceContext dc(painter, /*printing=*/true);
        const Point origin = view.PageToClient(0, 0, 0);
        // A layout of its own over the screen's pages, as a print thread's.
        PageLayout layout = view.ScreenLayout().ForAnotherThread();
        DrawPage(doc.document, layout, dc, origin.x, origin.y, 0);
    }
    const int columns[] = {0, 3000, 7000, 12000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        // Inside the grid lines, which paper draws heavier than the screen.
        const QRect cell(At(columns[i] + 60, 500 + i * 1000 + 60), At(columns[i + 1] - 60, 500 + (i + 1) * 1000 - 60));
        int ink = 0;
        int differing = 0;
        for (int y = cell.top(); y < cell.bottom(); ++y) {
            for (int x = cell.left(); x < cell.right(); ++x) {
                const bool onScreen = qGray(screen.pixel(x, y)) < 128;
                ink += onScreen;
                differing += onScreen != (qGray(paper.pixel(x, y)) < 128);
            }
        }
        EXPECT_GT(ink, 20) << "the text is drawn";
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PageViewTest, PrintCommandStopsWhenTheDialogIsCancelled)
{
    int dialogs = 0;
    view.SetPrintDialogRunner([&](QWidget*, QPrinter& printer) {
        ++dialogs;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "page wider than high";
        return false;
    });
    EXPECT_TRUE(view.OnCommand(PageView::kIdFilePrint));
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PageViewTest, PreviewDrawsEveryPageOntoThePrinterThePreviewHandsOver)
{
    doc.AddRows(60, 1000);
    Paint();
    test::TempDir dir;
    const std::string path = dir.File("vorschau.pdf");
    view.SetPreviewRunner([&](QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "page wider than high";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        paint(&printer);
    });
    EXPECT_TRUE(view.OnCommand(PageView::kIdFilePrintPreview));
    EXPECT_GT(test::PdfPageCount(path), 1);
    EXPECT_FALSE(view.IsPrinting());
}

// Each print job lays the pages out on its own: the screen goes on showing
// its pages, at its zoom, while a job runs, and the job's pages are those
// of the sheet.
TEST_F(PageViewTest, TheViewPaintsItsPagesWhileAPrintJobRuns)
{
    doc.AddRows(60, 1000);
    const QImage before = Paint();
    test::TempDir dir;
    QPdfWriter pdf(QString::fromStdString(dir.File("liste.pdf")));
    pdf.setResolution(100);
    QPainter painter(&pdf);
    {
        QtDeviceContext dc(painter, /*printing=*/true);
        ASSERT_GT(view.Printing().Begin(dc, PhysicalPageOf(pdf)), 1);
        ASSERT_TRUE(view.IsPrinting());
        view.drawnPages.clear();
        const QImage during = Paint();
        EXPECT_FALSE(view.drawnPages.empty()) << "the screen paints its pages";
        EXPECT_EQ(during, before) << "as it showed them before the job";
        view.Printing().PrintPage(dc, 0);
        view.drawnPages.clear();
        EXPECT_EQ(Paint(), before);
        EXPECT_FALSE(view.drawnPages.empty());
        view.Printing().End();
    }
    painter.end();
    EXPECT_EQ(test::PdfPageCount(dir.File("liste.pdf")), 1);
}

} // namespace
} // namespace orvex
