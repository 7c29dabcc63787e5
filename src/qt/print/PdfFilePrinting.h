#pragma once

#include "list/view/PageSource.h"
#include "qt/print/PrintSource.h"
#include "list/view/PrintJob.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"
#include "qt/print/PageLoop.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>

#include <string>

namespace orvex {

/// Where a PDF file goes and how its writer is set up.
struct PdfFile {
    std::string path;
    QPageLayout layout;                ///< paper, orientation and margins
    int resolution = 600;              ///< device pixels per inch
    QString title;                     ///< document title; empty: none
    QString creator;                   ///< the creating program; empty: none
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4;
    unsigned threads = 0;              ///< drawing threads; 0: PrintThreads()
    std::string tempFolder = "/tmp";   ///< where the threads' part files go
    WriteFaults* faults = nullptr;     ///< a test's full disk (WriteFaults)
    PrintCopies copies;                ///< the copies the file holds, one after the other
};

/// The most threads a PDF job draws on unless asked for more.
inline constexpr unsigned kDefaultMaxPrintThreads = 16;
/// The most threads a PDF job draws on at all.
inline constexpr unsigned kMaxPrintThreads = 64;
/// A job draws on several threads only when each gets at least this many
/// pages: below that, starting the threads and joining their parts takes
/// longer than they save.
inline constexpr int kMinPagesPerThread = 8;
/// The threads a PDF job draws on: `requested` when above 0, else one per
/// processor core this process may run on, at most kDefaultMaxPrintThreads.
/// Never more than kMaxPrintThreads; 1 draws as a single thread always did.
unsigned PrintThreads(unsigned requested = 0);
/// The thread count the text `value` asks for (the program takes it from
/// its environment, ORVEX_PRINT_THREADS): a decimal number from 1 up, at
/// most kMaxPrintThreads; 0 for anything else (null, empty, no number),
/// which leaves the choice to PrintThreads.
unsigned RequestedPrintThreads(const char* value);

/// Prints the pages of `range` of `source` into the PDF file `file.path`.
/// The file is written beside the target under a temporary name and takes
/// the target's place only when the whole document was written, so a
/// failure or a cancel never leaves a partial file in place of an older
/// one, nor a temporary file.
///
/// On one thread the page loop draws onto one PDF writer. On more (when
/// the source's threads may draw it, DrawsOnThreads, and every thread gets
/// kMinPagesPerThread pages)
/// the job begins on this thread, which paginates the document; then the
/// range is cut into one run of consecutive pages per thread, each thread
/// draws its run from the one document with a copy of the job's layout and
/// a PDF writer of its own into a temporary part file (in `file.tempFolder`),
/// and the parts are joined in page order (JoinPdfFiles) into the target's
/// temporary file. The pages look the same either way. `progress` and `cancel` are then called
/// on this thread, every few milliseconds while the threads draw; a cancel
/// stops every thread before its next page.
///
/// A file of more than one copy is drawn on one thread, the page loop
/// drawing the copies (PrintCopies).
///
/// Gives the number of pages, or the German message that says why there
/// is no file (kPrintCancelled, with `cancelled`, after a cancel).
PrintedPages PrintToPdf(const PdfFile& file, PrintSource& source, PrintRange range = {},
                        const PageProgress& progress = {}, const PrintCancel& cancel = {});

} // namespace orvex
