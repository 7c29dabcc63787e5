#pragma once

#include "list/view/PrintJob.h"
#include "qt/print/PrintCommand.h"
#include "qt/print/PageLoop.h"

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace orvex {

class PageView;

/// The print jobs of a page view: the job that runs (a PrintJob over the
/// document the view shows, with a layout of its own that takes the
/// screen's cell measures), whether the footer goes on paper, and the
/// view's part in the page loop. The view goes on painting while a job
/// runs; its editor stays closed, since the document must not change
/// under the job.
class PageViewPrinting : public PrintSource {
public:
    explicit PageViewPrinting(PageView& view);
    /// Ends a job that is still running.
    ~PageViewPrinting() override;
    PageViewPrinting(const PageViewPrinting&) = delete;
    PageViewPrinting& operator=(const PageViewPrinting&) = delete;

    /// Whether the footer prints: as the layout has it unless a derived
    /// view asks for it on paper.
    FooterOnPaper Footer() const { return footer_; }
    void SetFooter(FooterOnPaper footer) { footer_ = footer; }

    /// True between Begin and End of a job.
    bool IsPrinting() const { return job_ != nullptr; }

    /// Presets `printer` to the page's orientation: landscape when the
    /// page is wider than high.
    void PrepareOrientation(QPrinter& printer) const;
    /// A whole job onto `device`; on a QPrinter the range of its print
    /// dialog.
    PrintedPages Print(QPagedPaintDevice& device);

    // The page loop's notifications (PageSource): Begin lays the pages out
    // for the printer's sheet and counts them; End drops the job.
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override;
    void PrintPage(DeviceContext& dc, int page) override;
    void End() override;

    /// The title of the window the view sits in.
    QString DocumentName() const override;
    /// The pages the view shows: they break as on paper.
    int PagesOffered() const override;
    /// The view's PDF files are drawn on several threads, each with a copy
    /// of the job's layout of the one document.
    bool DrawsOnThreads() const override { return true; }
    const PrintJob* ParallelJob() const override { return job_.get(); }

private:
    PageView& view_;
    FooterOnPaper footer_ = FooterOnPaper::AsLayout;
    std::unique_ptr<PrintJob> job_; ///< the running job; null between jobs
};

} // namespace orvex
