#include "qt/inventory/InventoryWindow.h"

#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/inventory/WindowDialogs.h"
#include "qt/pageview/PageView.h"
#include "qt/pageview/PageViewPrinting.h"

#include <QCloseEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedLayout>

namespace orvex {

/// What the window shows instead of its list while the list is worked on:
/// the grey around the pages with the text of the work.
class WaitPanel : public QWidget {
public:
    explicit WaitPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void SetText(const QString& text)
    {
        text_ = text;
        update();
    }
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The grey around the pages of the page view.
        painter.fillRect(rect(), QColor(200, 200, 200));
        painter.setPen(Qt::black);
        painter.setFont(font());
        // Above the middle, where the progress dialog does not hide it.
        QRect upper = rect();
        upper.setHeight(height() * 2 / 3);
        painter.drawText(upper, Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

InventoryWindow::InventoryWindow(const ProgramContext& context, Notifier& notifier, const DialogsFactory& makeDialogs,
                                 QWidget* parent)
    : QWidget(parent), notifier_(notifier), pageView_(new PageView(notifier, this)), waitPanel_(new WaitPanel(this)),
      stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(pageView_);
    stack_->addWidget(waitPanel_);
    stack_->setCurrentWidget(pageView_);
    setFocusProxy(pageView_);

    dialogs_ = makeDialogs ? makeDialogs(*this) : std::make_unique<WindowDialogs>(*this);
    controller_ = std::make_unique<InventoryController>(context, *dialogs_,
                                                        static_cast<InventoryController::Window&>(*this), notifier);

    // The inventory's layout gets the page view's initial scale before it
    // is shown.
    ScriptList& layout = controller_->Inventory().Layout();
    Papersettings settings;
    layout.GetPageSettings(settings);
    ApplyInitialScale(settings);
    layout.SetPageSettings(settings);
    pageView_->SetDocument(&layout);
    // A cell edited in place changes the record, not only its picture.
    pageView_->SetCellEditListener([this](int row, int column, const std::string& text) {
        controller_->CellEdited(row, column, text);
    });
    // The footer goes on paper; the screen shows it as the layout has it.
    pageView_->Printing().SetFooter(FooterOnPaper::Always);
}

InventoryWindow::~InventoryWindow()
{
    controller_.reset();
    // The page view must not outlive its hold on the inventory's layout,
    // which went with the controller.
    pageView_->SetDocument(nullptr);
}

bool InventoryWindow::OnCommand(int id)
{
    // The controller's work uses the list; the frame's commands wait for it.
    if (controller_->IsBusy())
        return true;
    // A command that is disabled does nothing, from a key as from the menu.
    if (!IsCommandEnabled(id) && (id == kIdFileSaveAs || id == kIdFileSaveLayoutAs || id == kIdFilePrint ||
                                  id == kIdSetClassification || id == kIdFileCompareInventory))
        return true;
    switch (id) {
    case kIdFileSaveAs:
        controller_->Save();
        return true;
    case kIdFileSaveLayoutAs:
        controller_->SaveLayout();
        return true;
    case kIdFilePrint:
        controller_->Print();
        return true;
    case kIdSetClassification:
        controller_->Classify();
        return true;
    case kIdFileCompareInventory:
        controller_->Compare();
        return true;
    case kIdZoomWholePage:
        pageView_->ZoomWholePage();
        return true;
    case kIdZoomPageWidth:
        pageView_->ZoomPageWidth();
        return true;
    case kIdZoomIn:
        pageView_->ZoomIn();
        return true;
    case kIdZoomOut:
        pageView_->ZoomOut();
        return true;
    default:
        return pageView_->OnCommand(id);
    }
}

bool InventoryWindow::IsCommandEnabled(int id) const
{
    if (controller_->IsBusy())
        return false;
    switch (id) {
    case kIdFileSaveAs:
    case kIdFileSaveLayoutAs:
    case kIdFilePrint:
    case kIdSetClassification:
        // A window without an inventory (a new one) has nothing to save,
        // print or classify.
        return controller_->HasInventory() && !pageView_->IsPrinting();
    case kIdZoomWholePage:
    case kIdZoomPageWidth:
    case kIdZoomIn:
    case kIdZoomOut:
        return !pageView_->IsPrinting();
    case kIdFileCompareInventory:
        return !pageView_->IsPrinting() && controller_->CanCompare();
    default:
        return pageView_->IsCommandEnabled(id);
    }
}

bool InventoryWindow::ShowsWaitText() const
{
    return stack_->currentWidget() == waitPanel_;
}

void InventoryWindow::closeEvent(QCloseEvent* event)
{
    // A changed inventory asks whether it is to be saved first;
    // "Abbrechen" (or a save that was not written) keeps the window.
    if (controller_->IsBusy() || !controller_->ConfirmClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// What the controller asks of the window -------------------------------------------

void InventoryWindow::CloseEditor()
{
    pageView_->CloseEditor();
}

int InventoryWindow::ClientWidth() const
{
    return pageView_->viewport()->width();
}

int InventoryWindow::ClientHeight() const
{
    return pageView_->viewport()->height();
}

void InventoryWindow::MeasureOn(int width, int height, const std::function<void(DeviceContext&)>& work) const
{
    // An image of the window's size stands in for the window itself.
    QImage screen(width, height, QImage::Format_RGB32);
    QPainter painter(&screen);
    QtDeviceContext dc(painter);
    work(dc);
}

void InventoryWindow::CountScreenPages(DeviceContext& dc) { pageView_->CountScreenPages(dc); }

void InventoryWindow::ShowNewLayout()
{
    // The layout was loaded anew: scroll position and marks start afresh,
    // and a new inventory shows its first page from the top.
    pageView_->SetDocument(&controller_->Inventory().Layout(), controller_->Inventory().Measures());
    pageView_->ZoomPageWidth();
    pageView_->SetScrollPosition(0, 0);
}

void InventoryWindow::ListBusy(const std::string& text)
{
    // The page view is hidden, so it paints nothing from the list that the
    // work's thread holds.
    waitPanel_->SetText(QString::fromStdString(text));
    stack_->setCurrentWidget(waitPanel_);
}

void InventoryWindow::ListReady()
{
    stack_->setCurrentWidget(pageView_);
    pageView_->viewport()->update();
}

void InventoryWindow::TitleChanged(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
    if (titleListener_)
        titleListener_(title);
}

} // namespace orvex
