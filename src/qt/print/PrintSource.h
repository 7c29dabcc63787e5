#pragma once

#include "list/view/PageSource.h"

#include <QString>

namespace orvex {

class PrintJob;

/// What every print of this library prints: the pages of a job (PageSource:
/// Begin, PrintPage, End, on the page loop's printing context), with what
/// the print dialog and the PDF output ask of it besides.
///
/// A source that runs a document's PrintJob (DocumentPrintSource, the page
/// view's PageViewPrinting) lets threads draw its pages: between Begin and
/// End that job holds the pages laid out for the sheet, and each drawing
/// thread draws the one document with a copy of that layout, so nobody may
/// change the document until End.
class PrintSource : public PageSource {
public:
    /// Name of the print job (the window title); may be empty.
    virtual QString DocumentName() const { return {}; }
    /// The page count the print dialog offers as its range, known before
    /// the job; 0 when the source does not know it.
    virtual int PagesOffered() const { return 0; }
    /// Whether threads may draw the pages once the source has begun.
    virtual bool DrawsOnThreads() const { return false; }
    /// Between Begin and End, the job whose laid-out pages threads may draw;
    /// null when the pages can be drawn only by the source itself.
    virtual const PrintJob* ParallelJob() const { return nullptr; }
};

} // namespace orvex
