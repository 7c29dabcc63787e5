#include "qt/print/PrintCommand.h"

#include "platform/Notifier.h"
#include "qt/print/PrinterSettings.h"
#include "qt/print/PageLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>
#include <optional>

namespace orvex {

namespace {

// The highest page a print dialog offers when the view does not know its
// count before the job.
constexpr int kMaxPage = 65535;

// Keeps the windows painted while the pages are drawn, and after a second
// shows which page is being printed, with "Abbrechen". Input waits until
// the job is done, except the dialog's own: the dialog is modal, and the
// document must not change under its print job.
class PrintProgress {
public:
    PrintProgress() { clock_.start(); }

    void OnPage(int page, int last)
    {
        if (!dialog_ && clock_.elapsed() >= PrintCommand::kProgressDelayMs) {
            dialog_ = std::make_unique<QProgressDialog>();
            dialog_->setWindowTitle(QStringLiteral("Drucken"));
            dialog_->setCancelButtonText(QStringLiteral("Abbrechen"));
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
        }
        if (dialog_ && !dialog_->wasCanceled()) {
            dialog_->setMaximum(last);
            dialog_->setValue(page - 1);
            dialog_->setLabelText(QStringLiteral("Seite %1 von %2").arg(page).arg(last));
        }
        QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    bool Cancelled() const { return dialog_ && dialog_->wasCanceled(); }

private:
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// Where a PDF printer in colour writes, for PrintToPdf: its file, paper,
// resolution and document information. A grey-scale PDF printer keeps
// Qt's own PDF engine, which alone turns the colours grey.
std::optional<PdfFile> PdfFileOf(const QPrinter& printer, const PrinterSettings& settings)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        printer.colorMode() != QPrinter::Color)
        return std::nullopt;
    PdfFile file;
    file.path = printer.outputFileName().toStdString();
    file.layout = printer.pageLayout();
    file.resolution = printer.resolution();
    file.title = printer.docName();
    file.creator = printer.creator();
    file.version = printer.pdfVersion();
    file.threads = settings.PdfThreads();
    file.tempFolder = settings.PdfTempFolder();
    file.copies = CopiesToDraw(printer);
    return file;
}

} // namespace

bool PrintCommand::Print(PrinterSettings& settings, PrintSource& view, bool showDialog, bool portrait,
                         Notifier& notifier)
{
    // The orientation chosen in the printer set-up wins over the view's
    // preset.
    if (const auto chosen = settings.SetupOrientation())
        settings.SetOrientation(*chosen == QPageLayout::Portrait);
    else
        settings.SetOrientation(portrait);
    const int offered = view.PagesOffered() > 0 ? view.PagesOffered() : kMaxPage;
    QPrinter* printer = settings.GetPrinterDC(showDialog, notifier, offered);
    if (!printer)
        return false;

    const PrintRange range =
        settings.PageRangeChosen() ? PrintRange{printer->fromPage(), printer->toPage()} : PrintRange{};
    printer->setDocName(view.DocumentName());
    PrintProgress progress;
    const PageProgress onPage = [&](int page, int last) { progress.OnPage(page, last); };
    const PrintCancel cancelled = [&] { return progress.Cancelled(); };
    PrintedPages printed;
    QString partialFile;
    if (const std::optional<PdfFile> pdf = view.DrawsOnThreads() ? PdfFileOf(*printer, settings) : std::nullopt) {
        printed = PrintToPdf(*pdf, view, range, onPage, cancelled);
    } else {
        printed = PrintPages(*printer, view, range, onPage, cancelled, CopiesToDraw(*printer));
        // Qt's PDF engine writes into the file itself: what it wrote before
        // the cancel goes again.
        if (printed.cancelled && printer->outputFormat() == QPrinter::PdfFormat)
            partialFile = printer->outputFileName();
    }
    settings.ReleasePrinterDC();
    if (!partialFile.isEmpty())
        QFile::remove(partialFile);
    if (printed.failure && !printed.cancelled)
        notifier.Inform(*printed.failure);
    return !printed.failure && printed.pages > 0;
}

} // namespace orvex
