/*
 * Prints a ScriptList on a paged Qt device and, built on that, into a PDF file. For a PDF the
 * bytes run from QPdfWriter through SafeFileDevice into a SafeFileWriter, whose temporary file
 * replaces the target only at the final Commit. A failure before that point returns early and
 * leaves the old file in place.
 */
#include "print/DocumentPrinting.h"

#include "list/model/ScriptList.h"
#include "list/view/PrintJob.h"
#include "platform/SafeFileWriter.h"
#include "print/PageLoop.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace orvex {

namespace {

/// A write-only Qt device over a SafeFileWriter, so that the PDF engine's
/// output goes through the same temporary-file-and-rename path as every
/// other file the program saves.
class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(SafeFileWriter& writer) : writer_(writer) {}
    // The writer behind this device can only append, so Qt must not count on seeking.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (size <= 0) {
            return 0;
        }
        // After a failure the writer also stays not Ok, which PrintToPdf checks before it commits.
        return writer_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    SafeFileWriter& writer_;
};

} // namespace

PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    // The offsets run from the sheet's corner to the printable area's corner; the zero margins set
    // in PrintToPdf make both 0.
    return PhysicalPage{full.width(), full.height(), paint.left() - full.left(), paint.top() - full.top()};
}

Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet)
{
    sheet = PhysicalPageOf(device);
    // Checked before begin, so that a device without a paper size never starts a job.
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
    SafeFileWriter writer(path, options.limit);
    PrintedPages result;
    if (!writer.Open()) {
        result.failure = writer.ErrorText();
        return result;
    }
    {
        // This block ends the PDF writer and its device before Commit. The PDF writer is declared
        // after the device it writes to, so it is destroyed first.
        SafeFileDevice file(writer);
        file.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&file);
        pdf.setResolution(options.resolution > 0 ? options.resolution : 600);
        if (!options.title.empty()) {
            pdf.setTitle(QString::fromStdString(options.title));
        }
        pdf.setCreator(QStringLiteral("Orvex - Tallimar"));
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        const Papersettings& settings = document.PageSettings();
        // FromLayout compares the two page sides: 210 high by 297 wide gives landscape, while
        // equal sides stay portrait.
        if (options.orientation == PdfOrientation::Landscape ||
            (options.orientation == PdfOrientation::FromLayout &&
             settings.GetPageHeight() < settings.GetPageWidth())) {
            orientation = QPageLayout::Landscape;
        }
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
        const PrintedPages printed = PrintDocument(document, pdf, options.progress);
        file.close();
        if (printed.failure) {
            result.failure = "Die PDF-Datei " + path + " konnte nicht geschrieben werden: " + *printed.failure;
            // Leaving without Commit lets the SafeFileWriter's destructor remove the temporary
            // file.
            return result;
        }
        result.pages = printed.pages;
    }
    // Ok catches a failed write that the page loop did not report; no page counts as printed
    // unless the rename succeeded too.
    if (!writer.Ok() || !writer.Commit()) {
        result.failure = writer.ErrorText();
        result.pages = 0;
    }
    return result;
}

} // namespace orvex
