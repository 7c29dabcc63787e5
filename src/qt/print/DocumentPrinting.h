#pragma once

#include "list/view/PageSource.h"
#include "list/view/PrintJob.h"
#include "platform/Failure.h"
#include "platform/WriteLimit.h"
#include "qt/print/PageLoop.h"
#include "qt/print/PdfFilePrinting.h"

#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace orvex {

class ScriptList;
struct PrintedPages;

/// A print job of a document that threads may draw pages of: the
/// document's PrintJob as the page loop's source.
class ParallelPrintJob : public ParallelPageSource {
public:
    ParallelPrintJob(const ScriptList& document, FooterOnPaper footer, std::shared_ptr<CellMeasures> measures = nullptr)
        : job_(document, footer, std::move(measures))
    {
    }
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override { return job_.Begin(dc, sheet); }
    void PrintPage(DeviceContext& dc, int page) override { job_.PrintPage(dc, page); }
    void End() override { job_.End(); }
    bool DrawsOnThreads() const override { return true; }
    const PrintJob* ParallelJob() const override { return &job_; }

private:
    PrintJob job_;
};

/// The paper of a paged device in its device pixels, with the offset of its
/// printable area (its page layout's margins).
PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device);

/// Begins `painter` on `device` for a print job and gives the device's
/// paper in `sheet`. Fails when the paper has no size or the device cannot
/// be painted on.
Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet);

/// Paper orientation of a PDF file.
enum class PdfOrientation {
    FromLayout, ///< landscape when the layout's page is wider than high
    Portrait,
    Landscape,
};

struct PdfOptions {
    PdfOrientation orientation = PdfOrientation::FromLayout;
    int resolution = 600; ///< device pixels per inch
    std::string title;    ///< document title; empty: none
    /// Hears of every page before it is drawn (page from 1, last page);
    /// while several threads draw, every few milliseconds with the pages
    /// begun so far. Always on the calling thread.
    std::function<void(int page, int last)> progress;
    /// Asked after each progress whether the user stopped the job; true
    /// stops it (see PrintPdfFile). Always on the calling thread.
    std::function<bool()> cancelled;
    /// The threads that draw the pages; 0: PrintThreads() (the variable
    /// ORVEX_PRINT_THREADS, else one per core).
    unsigned threads = 0;
    /// The room on the disk the file goes to.
    WriteLimit limit;
    /// The cell measures of another layout of the document (the fitting's,
    /// the screen's) on this thread; the job measures only what they lack.
    std::shared_ptr<CellMeasures> measures;
};

/// Prints `document` into the PDF file `path` on A4 paper without margins,
/// on one or several threads (PrintPdfFile, print/PdfFilePrinting.h): the
/// pages are the same either way. The file is written beside the target
/// under a temporary name and takes the target's place only when the whole
/// document was written, so a failure or a cancel never leaves a partial
/// file in place of an older one. Gives the number of pages, or the German
/// message that says why there is no file.
PrintedPages PrintToPdf(const ScriptList& document, const std::string& path, const PdfOptions& options = {});

} // namespace orvex
