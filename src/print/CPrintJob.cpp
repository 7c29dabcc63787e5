#include "print/CPrintJob.h"

#include "platform/Notifier.h"
#include "print/CPrinterSettings.h"
#include "print/PageLoop.h"

#include <QPrinter>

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

    const PrintRange range =
        settings.PageRangeChosen() ? PrintRange{printer->fromPage(), printer->toPage()} : PrintRange{};
    printer->setDocName(view.DocumentName());
    const PrintedPages printed = PrintPages(*printer, view, range);
    settings.ReleasePrinterDC();
    if (printed.failure)
        CurrentNotifier().Inform(*printed.failure);
    return !printed.failure && printed.pages > 0;
}

} // namespace orvex
