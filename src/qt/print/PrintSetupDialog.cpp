/*
 * Builds a modal form from a printer's current state and writes the user's choice back only when
 * ApplyTo is called. The printer list drives the rest: a change of its entry refills the paper
 * list and switches the file field and its browse button on or off. The PDF choice is held only as
 * a position, the last entry of that list, and the chosen paper as an index into sizes_, which
 * runs parallel to the paper box. Both must keep their order for ApplyTo to read the right values.
 */
#include "qt/print/PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

// Paper a PDF file is offered on; a printer offers what its driver knows.
const QPageSize::PageSizeId kPdfPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter,
                                            QPageSize::Legal};

} // namespace

// The start values are set before the signals are connected, so no slot runs on a half-built form;
// the papers and the state of the file field are then brought up to date by the explicit calls at
// the end.
PrintSetupDialog::PrintSetupDialog(const QPrinter& printer, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Druckereinrichtung"));

    printers_ = new QComboBox(this);
    // The PDF entry has to be added last, since PdfChosen tests for the last index. With two
    // system printers they take 0 and 1 and PDF takes 2; with none, PDF is entry 0.
    printers_->addItems(QPrinterInfo::availablePrinterNames());
    printers_->addItem(QString::fromUtf8(kPdfEntry));
    const int current = printer.outputFormat() == QPrinter::PdfFormat ? printers_->count() - 1
                                                                      : printers_->findText(printer.printerName());
    // findText gives -1 for a printer the system no longer lists; the first entry is then chosen,
    // which is the PDF entry when there are no printers.
    printers_->setCurrentIndex(current >= 0 ? current : 0);

    file_ = new QLineEdit(this);
    QString fileName = printer.outputFileName();
    if (fileName.isEmpty())
        fileName = QDir::home().filePath(QStringLiteral("Orvex-Tallimar.pdf"));
    // Wide enough for a usual path; a longer one shows its end, the file's
    // name, and the whole path as the tooltip.
    file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * kFileFieldChars);
    const auto showFile = [this](const QString& path) {
        file_->setText(path);
        file_->setCursorPosition(static_cast<int>(path.size()));
        file_->setToolTip(path);
    };
    showFile(fileName);
    // textEdited fires only for the user's typing, not for setText, which is why showFile sets the
    // tooltip itself.
    connect(file_, &QLineEdit::textEdited, file_, &QWidget::setToolTip);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);

    papers_ = new QComboBox(this);
    // Both buttons have the dialog as parent, which makes them exclude each other without a button
    // group.
    portrait_ = new QRadioButton(QStringLiteral("&Hochformat"), this);
    landscape_ = new QRadioButton(QStringLiteral("&Querformat"), this);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    auto* orientation = new QVBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Drucker:"), printers_);
    // A label before a row of widgets needs its buddy for the mnemonic.
    auto* fileLabel = new QLabel(QStringLiteral("Da&tei:"), this);
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);
    form->addRow(QStringLiteral("&Papier:"), papers_);
    form->addRow(QStringLiteral("Ausrichtung:"), orientation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Captures by value, because the slot that holds a copy of it runs long after the
    // constructor's local browse is gone.
    auto updateFile = [this, browse] {
        file_->setEnabled(PdfChosen());
        browse->setEnabled(PdfChosen());
    };
    connect(printers_, &QComboBox::currentIndexChanged, this, [this, updateFile] {
        // The key of the selected paper is read into a string of its own before FillPapers clears
        // the box, so the paper survives a change of printer when the new one has it.
        FillPapers(papers_->currentData().toString());
        updateFile();
    });
    connect(browse, &QPushButton::clicked, this, [this, showFile] {
        const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("PDF-Datei"), file_->text(),
                                                            QStringLiteral("PDF-Dateien (*.pdf)"));
        // The name is empty when the file dialog was cancelled; the old path then stays.
        if (!chosen.isEmpty())
            showFile(chosen);
    });
    FillPapers(printer.pageLayout().pageSize().key());
    updateFile();
}

// True as long as the PDF entry is the last one; nothing may be appended to the list after it.
bool PrintSetupDialog::PdfChosen() const
{
    return printers_->currentIndex() == printers_->count() - 1;
}

void PrintSetupDialog::FillPapers(const QString& keepKey)
{
    papers_->clear();
    QList<QPageSize>& sizes = sizes_;
    sizes.clear();
    if (!PdfChosen())
        sizes = QPrinterInfo::printerInfo(printers_->currentText()).supportedPageSizes();
    // Reached for the PDF entry, and also for a printer that reports no sizes, so the paper list
    // is never empty.
    if (sizes.isEmpty()) {
        for (QPageSize::PageSizeId id : kPdfPapers)
            sizes.append(QPageSize(id));
    }
    for (const QPageSize& size : sizes)
        papers_->addItem(size.name(), size.key());
    // Matches on the key stored as item data, not on the displayed name. An unknown key gives -1
    // and selects the first size.
    const int keep = papers_->findData(keepKey);
    papers_->setCurrentIndex(keep >= 0 ? keep : 0);
}

// Sets the output first and the paper and orientation after it, so that these go to the printer
// just chosen. The printer is left with its former paper if the index does not fit sizes_ or the
// size is invalid.
void PrintSetupDialog::ApplyTo(QPrinter& printer) const
{
    if (PdfChosen()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_->text());
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printers_->currentText());
    }
    const int paper = papers_->currentIndex();
    if (paper >= 0 && paper < sizes_.size() && sizes_[paper].isValid())
        printer.setPageSize(sizes_[paper]);
    printer.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace orvex
