#pragma once

#include "list/view/PageSource.h"
#include "list/view/PrintJob.h"
#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"
#include "qt/print/PageLoop.h"
#include "qt/print/PdfFilePrinting.h"

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace orvex {

class ScriptList;
struct PrintedPages;

/// The print job of a whole document, footer on, which other threads may
/// draw from (PrintToPdf's job).
class DocumentPrintJob : public ParallelPageSource {
public:
    explicit DocumentPrintJob(ScriptList& document) : document_(document), job_(document, FooterOnPaper::Always) {}
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override { return job_.Begin(dc, sheet); }
    void PrintPage(DeviceContext& dc, int page) override { job_.PrintPage(dc, page); }
    void End() override { job_.End(); }
    const ScriptList* PrintedDocument() const override { return &document_; }

private:
    ScriptList& document_;
    PrintJob job_;
};

/// The paper of a paged device in its device pixels, with the offset of its
/// printable area (its page layout's margins).
PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device);

/// Begins `painter` on `device` for a print job and gives the device's
/// paper in `sheet`. Fails when the paper has no size or the device cannot
/// be painted on.
Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet);

/// Prints every page of `document` onto `device` (a QPrinter or a
/// QPdfWriter) through the page loop: footer on, the page scaled to fit the
/// paper, the layout put back afterwards. `progress` hears of every page.
PrintedPages PrintDocument(ScriptList& document, QPagedPaintDevice& device, const PageProgress& progress = {});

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
    /// A test's full disk for the file (WriteFaults).
    WriteFaults* faults = nullptr;
};

/// Prints `document` into the PDF file `path` on A4 paper without margins,
/// on one or several threads (PrintPdfFile, print/PdfFilePrinting.h): the
/// pages are the same either way. The file is written beside the target
/// under a temporary name and takes the target's place only when the whole
/// document was written, so a failure or a cancel never leaves a partial
/// file in place of an older one. Gives the number of pages, or the German
/// message that says why there is no file.
PrintedPages PrintToPdf(ScriptList& document, const std::string& path, const PdfOptions& options = {});

} // namespace orvex
