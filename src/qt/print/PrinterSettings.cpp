/*
 * Keeps the settings of the adopted printer as two plain records and builds a fresh QPrinter from
 * them for each job or dialog. A job runs from SetOrientation, which touches only current_,
 * through GetPrinterDC to ReleasePrinterDC, which copies saved_ back over current_. Confirmed
 * dialogs feed their printer into AdoptPrinter, which overwrites both records together. One job
 * printer is held at a time, and asking for another releases the one before.
 */
#include "qt/print/PrinterSettings.h"

#include "platform/Notifier.h"
#include "qt/print/PrintSetupDialog.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace orvex {

// Reads either the printer name or the file name, depending on the output format; the other one
// stays empty, so records of the same output compare equal whatever the unused name was.
PrinterSettings::PrinterRecord PrinterSettings::PrinterRecord::Of(const QPrinter& printer)
{
    PrinterRecord record;
    record.outputFormat = printer.outputFormat();
    if (record.outputFormat == QPrinter::NativeFormat)
        record.printerName = printer.printerName();
    else
        record.outputFileName = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    record.pageSize = layout.pageSize();
    record.orientation = layout.orientation();
    record.duplex = printer.duplex();
    record.colorMode = printer.colorMode();
    record.copies = printer.copyCount();
    return record;
}

// The format goes first, since it decides which of the two names is used; setting a file name
// ending in .pdf would itself switch Qt to PDF output. Paper and orientation follow once the
// output is settled.
void PrinterSettings::PrinterRecord::ApplyTo(QPrinter& printer) const
{
    printer.setOutputFormat(outputFormat);
    if (outputFormat == QPrinter::NativeFormat)
        printer.setPrinterName(printerName);
    else
        printer.setOutputFileName(outputFileName);
    if (pageSize.isValid())
        printer.setPageSize(pageSize);
    printer.setPageOrientation(orientation);
    printer.setDuplex(duplex);
    printer.setColorMode(colorMode);
    printer.setCopyCount(copies);
}

PrinterSettings::PrinterSettings() : PrinterSettings(QPrinterInfo::defaultPrinter()) {}

// A null printer leaves adopted_ false, and then SetOrientation fails and GetPrinterDC without
// dialog gives null.
PrinterSettings::PrinterSettings(const QPrinterInfo& printer)
    : printDialog_(&PrinterSettings::RunPrintDialog), setupDialog_(&PrinterSettings::RunSetupDialog)
{
    if (!printer.isNull()) {
        // This printer object only serves to read the driver's defaults and is gone after the
        // adoption.
        QPrinter defaults(printer, QPrinter::HighResolution);
        AdoptPrinter(defaults);
    }
}

PrinterSettings::~PrinterSettings() = default;

bool PrinterSettings::CanOpen(const QPrinter& printer)
{
    // Whether a PDF file can be written shows when the job starts; a
    // printer must be one the system knows now. Without any printer Qt's
    // dialogs fall back to a PDF printer without a file.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

void PrinterSettings::AdoptPrinter(const QPrinter& printer)
{
    // Set before the check below, so the name follows even a choice that leaves the records alone.
    deviceName_ = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    if (!CanOpen(printer))
        return;
    PrinterRecord record = PrinterRecord::Of(printer);
    // The copies of a job are the printer's business; the stored settings
    // always hold one, the dialog remembers the number separately.
    record.copies = 1;
    current_ = record;
    saved_ = record;
    adopted_ = true;
}

bool PrinterSettings::SetOrientation(bool portrait)
{
    if (!adopted_)
        return false;
    current_.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    return true;
}

// Without an adopted printer the object keeps the state the factory or Qt gave it, since the
// records then hold mere defaults.
std::unique_ptr<QPrinter> PrinterSettings::MakePrinter() const
{
    std::unique_ptr<QPrinter> printer =
        printerFactory_ ? printerFactory_() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (adopted_)
        current_.ApplyTo(*printer);
    return printer;
}

// The returned pointer is valid until ReleasePrinterDC or the next call of this method, as both
// destroy the printer.
QPrinter* PrinterSettings::GetPrinterDC(bool showDialog, Notifier& notifier, int maxPage)
{
    pageRangeChosen_ = false;
    if (!showDialog) {
        if (!adopted_)
            return nullptr;
        // Must come before MakePrinter: if an earlier job is still held, this resets current_.
        // With none held it does nothing, so an orientation preset reaches the new printer.
        ReleasePrinterDC();
        current_.copies = 1;
        printerDC_ = MakePrinter();
        ownDC_ = true;
        return printerDC_.get();
    }

    ReleasePrinterDC();
    std::unique_ptr<QPrinter> printer = MakePrinter();
    printer->setCopyCount(copies_ > 0 ? copies_ : 1);
    printer->setPrintRange(QPrinter::AllPages);
    if (maxPage > 0)
        printer->setFromTo(1, maxPage);
    if (!printDialog_ || !printDialog_(dialogParent_, *printer, maxPage)) {
        current_ = saved_;
        return nullptr;
    }

    // Remembered here because AdoptPrinter stores one copy in the records. After a choice of 3,
    // copies_ and the job's printer hold 3 and both records hold 1.
    copies_ = printer->copyCount() > 0 ? printer->copyCount() : 1;
    AdoptPrinter(*printer);
    if (!CanOpen(*printer) || !printer->isValid()) {
        notifier.Inform(kNoPrinterContext);
        return nullptr;
    }
    // Counts as a range only if one was offered and the user picked it; a first page of 0 means
    // that no range is set in Qt.
    pageRangeChosen_ = maxPage > 0 && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0;
    ownDC_ = false;
    printerDC_ = std::move(printer);
    return printerDC_.get();
}

bool PrinterSettings::ReleasePrinterDC()
{
    if (!printerDC_)
        return true;
    // Destroys the QPrinter, so a painter on it must have ended and pointers from GetPrinterDC
    // must no longer be used.
    printerDC_.reset();
    ownDC_ = false;
    if (!adopted_)
        return false;
    current_ = saved_;
    return true;
}

// Works on a temporary printer, so a cancel changes neither the records nor setupOrientation_.
bool PrinterSettings::PrintSetup(QWidget* parent)
{
    std::unique_ptr<QPrinter> printer = MakePrinter();
    if (!setupDialog_ || !setupDialog_(parent ? parent : dialogParent_, *printer))
        return false;
    AdoptPrinter(*printer);
    // Kept apart from the records, because a later print dialog overwrites their orientation but
    // not this one.
    setupOrientation_ = printer->pageLayout().orientation();
    return true;
}

bool PrinterSettings::RunPrintDialog(QWidget* parent, QPrinter& printer, int maxPage)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
    // With an unknown page count the range option is left out, and no limits are set.
    if (maxPage > 0) {
        options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setMinMax(1, maxPage);
    }
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterSettings::RunSetupDialog(QWidget* parent, QPrinter& printer)
{
    PrintSetupDialog dialog(printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog writes to the printer.
    dialog.ApplyTo(printer);
    return true;
}

} // namespace orvex
