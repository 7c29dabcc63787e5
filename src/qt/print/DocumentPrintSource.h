#pragma once

#include "list/view/PageSource.h"
#include "list/view/PrintJob.h"
#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"
#include "qt/print/PageLoop.h"
#include "qt/print/PdfFilePrinting.h"

#include <functional>
#include <memory>
#include <string>

namespace orvex {

class ScriptList;
struct PrintedPages;

/// The print source of a whole document: its PrintJob (list/view/PrintJob.h)
/// as the page loop's source, whose pages threads may draw.
class DocumentPrintSource : public PrintSource {
public:
    DocumentPrintSource(const ScriptList& document, FooterOnPaper footer, std::shared_ptr<CellMeasures> measures = nullptr)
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
    /// stops it (see PrintToPdf). Always on the calling thread.
    std::function<bool()> cancelled;
    /// The threads that draw the pages; 0: PrintThreads() (one per core).
    unsigned threads = 0;
    /// Where the threads' part files go.
    std::string tempFolder = "/tmp";
    /// A test's full disk for the file (WriteFaults).
    WriteFaults* faults = nullptr;
    /// The cell measures of another layout of the document (the fitting's,
    /// the screen's) on this thread; the job measures only what they lack.
    std::shared_ptr<CellMeasures> measures;
};

/// Prints `document` into the PDF file `path` on A4 paper without margins,
/// footer on, on one or several threads (PrintToPdf of a PdfFile,
/// print/PdfFilePrinting.h): the
/// pages are the same either way. The file is written beside the target
/// under a temporary name and takes the target's place only when the whole
/// document was written, so a failure or a cancel never leaves a partial
/// file in place of an older one. Gives the number of pages, or the German
/// message that says why there is no file.
PrintedPages PrintToPdf(const ScriptList& document, const std::string& path, const PdfOptions& options = {});

} // namespace orvex
