#include "print/CPrintJob.h"

#include "platform/Notifier.h"
#include "print/CPrinterSettings.h"
#include "print/DocumentPrinting.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>

namespace orvex {

namespace {

// The highest page a print dialog offers when the view does not know its
// count before the job.
constexpr int kMaxPage = 65535;

} // namespace

bool CPrintJob::Print(PrintableView* view, bool showDialog, bool portrait)
{
    CPrinterSettings* settings = CPrinterSettings::Application();
    if (!view || !settings)
        return false;
    return Print(*settings, *view, showDialog, portrait);
}

bool CPrintJob::Print(CPrinterSettings& settings, PrintableView& view, bool showDialog, bool portrait)
{
    // The orientation chosen in the printer set-up wins over the view's
    // preset.
    if (const auto chosen = settings.SetupOrientation())
        settings.SetOrientation(*chosen == QPageLayout::Portrait);
    else
        settings.SetOrientation(portrait);
    const int offered = view.PagesOffered() > 0 ? view.PagesOffered() : kMaxPage;
    QPrinter* printer = settings.GetPrinterDC(showDialog, offered);
    if (!printer)
        return false;

    const bool rangeChosen = settings.PageRangeChosen();
    const int firstChosen = rangeChosen ? printer->fromPage() : 1;
    const int lastChosen = rangeChosen ? printer->toPage() : INT_MAX;
    printer->setDocName(view.DocumentName());

    // Starting the painter starts the document on the printer. When it does
    // not start, nothing was handed to the view and nothing is printed.
    QPainter painter;
    if (!painter.begin(printer)) {
        settings.ReleasePrinterDC();
        CurrentNotifier().Inform(kCannotStart);
        return false;
    }

    const int pageCount = view.BeginPrinting(painter, PhysicalPageOf(*printer));
    const int last = std::min(pageCount, lastChosen);
    const int first = std::max(firstChosen, 1);
    bool complete = true;
    bool pageStarted = false;
    for (int page = first; page <= last; ++page) {
        // The first page is open from the start of the document; every
        // further one has to be started, which is where a printer reports
        // that it cannot go on.
        if (pageStarted && !printer->newPage()) {
            complete = false;
            break;
        }
        pageStarted = true;
        view.PrintPage(page);
    }
    // The view's end of the job goes first: the device context it drew
    // through holds a saved state of the painter, which must be put back
    // before the painter ends.
    view.EndPrinting();
    if (complete) {
        complete = painter.end() && printer->printerState() != QPrinter::Error;
    } else {
        printer->abort();
        painter.end();
    }
    settings.ReleasePrinterDC();
    if (!complete)
        CurrentNotifier().Inform(kPageFailed);
    return complete && pageStarted;
}

} // namespace orvex
