#pragma once

#include "qt/print/PdfFilePrinting.h"

#include <QString>

namespace orvex {

class Notifier;

class CPrinterSettings;

/// What the print command asks of the view whose pages it prints: its
/// pages, the job's name and, where the view knows it before the job, the
/// page count for the print dialog. A view that names its document
/// (ParallelPageSource::PrintedDocument) has its PDF files drawn on several
/// threads.
class PrintableView : public ParallelPageSource {
public:
    /// Name of the print job (the window title); may be empty.
    virtual QString DocumentName() const = 0;
    /// The page count the print dialog offers as its range, known before
    /// the job; 0 when the view does not know it.
    virtual int PagesOffered() const { return 0; }
};

/// The print command's job: presets the orientation (the printer set-up's
/// choice, else the caller's), asks for the printer (with or without the
/// print dialog), prints the chosen page range and gives the printer back,
/// so the preset lasts for this one job.
///
/// A printer prints through the page loop (print/PageLoop.h), on this
/// thread: Qt spools the job for CUPS as it goes. A PDF file in colour of
/// a view that names its document is written as PrintPdfFile writes it,
/// on several threads, into a temporary file that takes the target's
/// place only when it is whole. A job that lasts longer than a second
/// shows "Seite N von M" with "Abbrechen" in a dialog; a cancel stops the
/// job before its next page (the threads' within a few milliseconds) and
/// leaves no file: neither a partial one nor a temporary one.
class CPrintJob {
public:
    /// A job that lasts longer than this shows its progress dialog.
    static constexpr int kProgressDelayMs = 1000;

    /// Prints `view` on the printer of `settings`. Returns true when every
    /// page of the range was printed; false when the user cancelled (in the
    /// print dialog or in the progress dialog), no printer could be
    /// prepared, the range held no page of the view or the job failed.
    /// Failures are told to the user through `notifier`; a cancel is not.
    static bool Print(CPrinterSettings& settings, PrintableView& view, bool showDialog, bool portrait,
                      Notifier& notifier);

    /// The same on the application's printer settings; false (and nothing
    /// printed) when the application has none or `view` is null.
    static bool Print(PrintableView* view, bool showDialog, bool portrait, Notifier& notifier);
};

} // namespace orvex
