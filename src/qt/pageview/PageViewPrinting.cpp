/*
 * Runs the print jobs of a page view. Print passes this object to the page loop, which calls
 * Begin, then PrintPage for the pages, then End. job_ is set only in between, so PrintPage and End
 * do nothing without a running job.
 */
#include "qt/pageview/PageViewPrinting.h"

#include "list/model/ScriptList.h"
#include "qt/pageview/PageView.h"

#include <QPageLayout>
#include <QPrinter>

namespace orvex {

PageViewPrinting::PageViewPrinting(PageView& view) : view_(view) {}

PageViewPrinting::~PageViewPrinting()
{
    // Ends the job directly, since End would also ask the view for a repaint.
    if (job_)
        job_->End();
}

void PageViewPrinting::PrepareOrientation(QPrinter& printer) const
{
    const Papersettings& settings = view_.Document().PageSettings();
    printer.setPageOrientation(settings.GetPageHeight() < settings.GetPageWidth() ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

PrintedPages PageViewPrinting::Print(QPagedPaintDevice& device)
{
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    return PrintPages(device, *this, printer ? ChosenRange(*printer) : PrintRange{});
}

int PageViewPrinting::Begin(DeviceContext& dc, const PhysicalPage& sheet)
{
    // A job still running is ended first, so there is never more than one.
    End();
    view_.CloseEditor();
    auto job = std::make_unique<PrintJob>(view_.Document(), footer_, view_.ScreenLayout().SharedMeasures());
    const int pages = job->Begin(dc, sheet);
    // A job that did not start printing is dropped here, though its page count is still returned.
    if (job->Printing())
        job_ = std::move(job);
    return pages;
}

void PageViewPrinting::PrintPage(DeviceContext& dc, int page)
{
    if (job_)
        job_->PrintPage(dc, page);
}

void PageViewPrinting::End()
{
    if (!job_)
        return;
    job_->End();
    job_.reset();
    view_.viewport()->update();
}

QString PageViewPrinting::DocumentName() const
{
    // The view sits inside its document window, which carries the title.
    for (const QWidget* widget = &view_; widget; widget = widget->parentWidget()) {
        // Climbs from the view through its parents and takes the first title that is not empty.
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle();
    }
    return QString();
}

int PageViewPrinting::PagesOffered() const { return view_.PageCount(); }

} // namespace orvex
