/*
 * Prepares the printing of a document into a PDF file: it settles orientation and resolution,
 * fills a PdfFile from the options and passes it with a DocumentPrintSource to the PrintToPdf
 * overload that takes a PdfFile.
 */
#include "qt/print/DocumentPrintSource.h"

#include "list/model/ScriptList.h"
#include "qt/print/PageLoop.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orvex {

PrintedPages PrintToPdf(const ScriptList& document, const std::string& path, const PdfOptions& options)
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    const Papersettings& settings = document.PageSettings();
    // A square layout page stays portrait, since the height must be below the width.
    if (options.orientation == PdfOrientation::Landscape ||
        (options.orientation == PdfOrientation::FromLayout && settings.GetPageHeight() < settings.GetPageWidth())) {
        orientation = QPageLayout::Landscape;
    }
    PdfFile file;
    file.path = path;
    file.layout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
    // Zero or a negative value falls back to 600, while 300 stays 300.
    file.resolution = options.resolution > 0 ? options.resolution : 600;
    file.title = QString::fromStdString(options.title);
    file.creator = QStringLiteral("Orvex - Tallimar");
    file.threads = options.threads;
    file.tempFolder = options.tempFolder;
    file.faults = options.faults;
    DocumentPrintSource job(document, FooterOnPaper::Always, options.measures);
    return PrintToPdf(file, job, {}, options.progress, options.cancelled);
}

} // namespace orvex
