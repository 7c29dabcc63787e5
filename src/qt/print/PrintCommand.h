#pragma once

#include "qt/print/PdfFilePrinting.h"
#include "qt/print/PrintSource.h"

#include <QString>

namespace orvex {

class Notifier;
class PrinterSettings;

/// The print command: presets the orientation (the printer set-up's
/// choice, else the caller's), asks for the printer (with or without the
/// print dialog), prints the chosen page range and gives the printer back,
/// so the preset lasts for this one job.
///
/// A printer prints through the page loop (print/PageLoop.h), on this
/// thread: Qt spools the job for CUPS as it goes. A PDF file in colour of
/// a source whose threads may draw it is written as PrintToPdf writes it,
/// on several threads, into a temporary file that takes the target's
/// place only when it is whole. A job that lasts longer than a second
/// shows "Seite N von M" with "Abbrechen" in a dialog; a cancel stops the
/// job before its next page (the threads' within a few milliseconds) and
/// leaves no file: neither a partial one nor a temporary one.
class PrintCommand {
public:
    /// A job that lasts longer than this shows its progress dialog.
    static constexpr int kProgressDelayMs = 1000;

    /// Prints `source` on the printer of `settings`. Returns true when every
    /// page of the range was printed; false when the user cancelled (in the
    /// print dialog or in the progress dialog), no printer could be
    /// prepared, the range held no page of the source or the job failed.
    /// Failures are told to the user through `notifier`; a cancel is not.
    static bool Print(PrinterSettings& settings, PrintSource& source, bool showDialog, bool portrait,
                      Notifier& notifier);
};

} // namespace orvex
