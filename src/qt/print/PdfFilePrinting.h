#pragma once

#include "list/view/PageSource.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"
#include "qt/print/PageLoop.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>

#include <string>

namespace orvex {

class ScriptList;

/// A print job whose pages other threads may draw: it names the layout
/// document it prints. Between Begin and End that document is in the job's
/// printing state (paginated for the sheet); drawing threads then read it
/// (see PageRun), so nothing may change it until End.
class ParallelPageSource : public PageSource {
public:
    /// The document the job prints; null when its pages can be drawn only
    /// by the source itself.
    virtual const ScriptList* PrintedDocument() const { return nullptr; }
};

/// Where a PDF file goes and how its writer is set up.
struct PdfFile {
    std::string path;
    QPageLayout layout;                ///< paper, orientation and margins
    int resolution = 600;              ///< device pixels per inch
    QString title;                     ///< document title; empty: none
    QString creator;                   ///< the creating program; empty: none
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4;
    unsigned threads = 0;              ///< drawing threads; 0: PrintThreads()
    WriteFaults* faults = nullptr;     ///< a test's full disk (WriteFaults)
};

/// The most threads a PDF job draws on unless asked for more.
inline constexpr unsigned kDefaultMaxPrintThreads = 16;
/// The most threads a PDF job draws on at all.
inline constexpr unsigned kMaxPrintThreads = 64;
/// A job draws on several threads only when each gets at least this many
/// pages: below that, starting the threads and joining their parts takes
/// longer than they save.
inline constexpr int kMinPagesPerThread = 8;
/// The environment variable that sets the number of drawing threads.
inline constexpr const char* kPrintThreadsVariable = "ORVEX_PRINT_THREADS";

/// The threads a PDF job draws on: `requested` when above 0; else the
/// number in ORVEX_PRINT_THREADS when it holds one from 1 up; else one per
/// processor core this process may run on, at most kDefaultMaxPrintThreads.
/// Never more than kMaxPrintThreads; 1 draws as a single thread always did.
unsigned PrintThreads(unsigned requested = 0);

/// Prints the pages of `range` of `source` into the PDF file `file.path`.
/// The file is written beside the target under a temporary name and takes
/// the target's place only when the whole document was written, so a
/// failure or a cancel never leaves a partial file in place of an older
/// one, nor a temporary file.
///
/// On one thread the page loop draws onto one PDF writer. On more (when
/// the source names its document and every thread gets kMinPagesPerThread
/// pages) the job begins on this thread, which paginates the document;
/// then the range is cut into one run of consecutive pages per thread, each
/// thread draws its run from a copy of the document (PageRun) with a PDF
/// writer of its own into a temporary part file, and the parts are joined
/// in page order (JoinPdfFiles) into the target's temporary file. The
/// pages look the same either way. `progress` and `cancel` are then called
/// on this thread, every few milliseconds while the threads draw; a cancel
/// stops every thread before its next page.
///
/// Gives the number of pages, or the German message that says why there
/// is no file (kPrintCancelled, with `cancelled`, after a cancel).
PrintedPages PrintPdfFile(const PdfFile& file, ParallelPageSource& source, PrintRange range = {},
                          const PageProgress& progress = {}, const PrintCancel& cancel = {});

} // namespace orvex
