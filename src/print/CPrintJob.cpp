#include "print/CPrintJob.h"

#include "platform/Notifier.h"
#include "print/CPrinterSettings.h"
#include "print/PageLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace orvex {

namespace {

// The highest page a print dialog offers when the view does not know its
// count before the job.
constexpr int kMaxPage = 65535;

// A job that lasts longer than this shows "Seite N von M" in a dialog.
constexpr int kProgressDelayMs = 1000;

// Keeps the windows painted while the pages are drawn on the GUI thread,
// and after a second shows which page is being printed. Input waits until
// the job is done: the document must not change under its print job.
class PrintProgress {
public:
    PrintProgress() { clock_.start(); }

    void OnPage(int page, int last)
    {
        if (!dialog_ && clock_.elapsed() >= kProgressDelayMs) {
            dialog_ = std::make_unique<QProgressDialog>();
            dialog_->setWindowTitle(QStringLiteral("Drucken"));
            dialog_->setCancelButton(nullptr);
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            dialog_->setAutoClose(false);
        }
        if (dialog_) {
            dialog_->setMaximum(last);
            dialog_->setValue(page - 1);
            dialog_->setLabelText(QStringLiteral("Seite %1 von %2").arg(page).arg(last));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool Shown() const { return dialog_ != nullptr; }

private:
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
};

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
    PrintProgress progress;
    const PrintedPages printed =
        PrintPages(*printer, view, range, [&](int page, int last) { progress.OnPage(page, last); });
    settings.ReleasePrinterDC();
    if (printed.failure)
        CurrentNotifier().Inform(*printed.failure);
    return !printed.failure && printed.pages > 0;
}

} // namespace orvex
