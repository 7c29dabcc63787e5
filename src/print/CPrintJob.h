#pragma once

#include "list/view/PageSource.h"

#include <QString>

namespace orvex {

class CPrinterSettings;

/// What the print command asks of the view whose pages it prints: its
/// pages, the job's name and, where the view knows it before the job, the
/// page count for the print dialog.
class PrintableView : public PageSource {
public:
    /// Name of the print job (the window title); may be empty.
    virtual QString DocumentName() const = 0;
    /// The page count the print dialog offers as its range, known before
    /// the job; 0 when the view does not know it.
    virtual int PagesOffered() const { return 0; }
};

/// The print command's job: presets the orientation (the printer set-up's
/// choice, else the caller's), asks for the printer (with or without the
/// print dialog), prints the chosen page range through the page loop
/// (print/PageLoop.h) and gives the printer back, so the preset lasts for
/// this one job.
class CPrintJob {
public:
    /// Prints `view` on the printer of `settings`. Returns true when every
    /// page of the range was printed; false when the user cancelled, no
    /// printer could be prepared, the range held no page of the view or the
    /// page loop failed. Failures are told to the user.
    static bool Print(CPrinterSettings& settings, PrintableView& view, bool showDialog, bool portrait);

    /// The same on the application's printer settings; false (and nothing
    /// printed) when the application has none or `view` is null.
    static bool Print(PrintableView* view, bool showDialog, bool portrait);
};

} // namespace orvex
