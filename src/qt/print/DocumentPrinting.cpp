/*
 * Prints a document onto a paged device or into a PDF file. PrintDocument sends a PrintJob through
 * the page loop, while PrintToPdf fills a PdfFile and gives it with a DocumentPrintJob to
 * PrintPdfFile.
 */
#include "qt/print/DocumentPrinting.h"

#include "list/model/ScriptList.h"
#include "qt/print/PageLoop.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orvex {

PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    // The offset is the distance from the paper's corner to the paint rectangle: at 600 dpi,
    // margins of one inch on the left and half an inch on top give 600 and 300.
    return PhysicalPage{full.width(), full.height(), paint.left() - full.left(), paint.top() - full.top()};
}

Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet)
{
    sheet = PhysicalPageOf(device);
    // Checked before the painter begins, so a sheet without a size leaves the painter inactive.
    if (sheet.width <= 0 || sheet.height <= 0)
        return kPrintNoPaper;
    if (!painter.begin(&device))
        return kPrintCannotStart;
    return std::nullopt;
}

PrintedPages PrintDocument(ScriptList& document, QPagedPaintDevice& device, const PageProgress& progress)
{
    PrintJob job(document, FooterOnPaper::Always);
    return PrintPages(device, job, {}, progress);
}

PrintedPages PrintToPdf(ScriptList& document, const std::string& path, const PdfOptions& options)
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    const Papersettings& settings = document.PageSettings();
    if (options.orientation == PdfOrientation::Landscape ||
        (options.orientation == PdfOrientation::FromLayout && settings.GetPageHeight() < settings.GetPageWidth())) {
        // With FromLayout, a page 297 wide and 210 high comes here; equal sides stay portrait.
        orientation = QPageLayout::Landscape;
    }
    PdfFile file;
    file.path = path;
    file.layout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
    file.resolution = options.resolution > 0 ? options.resolution : 600;
    file.title = QString::fromStdString(options.title);
    file.creator = QStringLiteral("Orvex - Tallimar");
    file.threads = options.threads;
    file.faults = options.faults;
    DocumentPrintJob job(document);
    return PrintPdfFile(file, job, {}, options.progress, options.cancelled);
}

} // namespace orvex
