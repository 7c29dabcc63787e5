#include "qt/print/PageLoop.h"

#include "qt/device/QtDeviceContext.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace orvex {

PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    return PhysicalPage{full.width(), full.height(), paint.left() - full.left(), paint.top() - full.top()};
}

Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet)
{
    sheet = PhysicalPageOf(device);
    if (sheet.width <= 0 || sheet.height <= 0)
        return kPrintNoPaper;
    if (!painter.begin(&device))
        return kPrintCannotStart;
    return std::nullopt;
}

PrintRange ChosenRange(const QPrinter& printer)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {};
    return PrintRange{printer.fromPage(), printer.toPage()};
}

PrintCopies CopiesToDraw(const QPrinter& printer)
{
    if (printer.supportsMultipleCopies())
        return {};
    return PrintCopies{std::max(printer.copyCount(), 1), printer.collateCopies()};
}

PrintedPages PrintPages(QPagedPaintDevice& device, PageSource& source, PrintRange range, const PageProgress& progress,
                        const PrintCancel& cancel, PrintCopies copies)
{
    PrintedPages result;
    PhysicalPage sheet;
    QPainter painter;
    if ((result.failure = BeginPrintPainter(device, painter, sheet)))
        return result;

    auto* printer = dynamic_cast<QPrinter*>(&device);
    bool pageFailed = false;
    bool cancelled = false;
    {
        QtDeviceContext dc(painter, /*printing=*/true);
        // The pages are drawn here and nowhere else, so the characters of a
        // page can go out as a few glyph runs; they are drawn before the
        // next page begins.
        dc.SetCollectText(true);
        const int count = source.Begin(dc, sheet);
        const int first = std::max(range.first, 1);
        const int last = range.last > 0 ? std::min(range.last, count) : count;
        const int span = std::max(last - first + 1, 0);
        const int times = std::max(copies.count, 1);
        for (int drawn = 0; drawn < span * times; ++drawn) {
            const int page = first + (copies.collate ? drawn % span : drawn / times);
            // The first page is open from the start of the document; every
            // further one has to be started, which is where a printer
            // reports that it cannot go on.
            if (result.pages > 0) {
                dc.FlushText();
                if (!device.newPage()) {
                    pageFailed = true;
                    break;
                }
            }
            if (progress)
                progress(page, last);
            if (cancel && cancel()) {
                cancelled = true;
                break;
            }
            source.PrintPage(dc, page - 1);
            ++result.pages;
        }
        dc.FlushText();
        source.End();
        // The context gives the painter its state back as it goes, before
        // the painter ends.
    }
    if (pageFailed || cancelled) {
        if (printer)
            printer->abort();
        painter.end();
        result.failure = cancelled ? kPrintCancelled : kPrintPageFailed;
        result.cancelled = cancelled;
        return result;
    }
    if (!painter.end() || (printer && printer->printerState() == QPrinter::Error))
        result.failure = kPrintNotFinished;
    return result;
}

} // namespace orvex
