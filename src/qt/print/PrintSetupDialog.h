#pragma once

#include <QDialog>
#include <QList>
#include <QPageSize>

class QComboBox;
class QLineEdit;
class QPrinter;
class QRadioButton;

namespace orvex {

/// The printer set-up dialog ("Druckereinrichtung"): the printer (one of
/// the system's printers or a PDF file), its paper and the orientation. It
/// starts from the settings of a printer and gives the choice back to one.
class PrintSetupDialog : public QDialog {
public:
    /// The entry of the printer list that prints into a PDF file.
    static constexpr const char* kPdfEntry = "In PDF-Datei drucken";
    /// Least width of the file field, in average characters.
    static constexpr int kFileFieldChars = 40;

    explicit PrintSetupDialog(const QPrinter& printer, QWidget* parent = nullptr);

    /// Gives the chosen printer, paper and orientation to `printer`.
    void ApplyTo(QPrinter& printer) const;

    QComboBox* PrinterBox() const { return printers_; }
    QComboBox* PaperBox() const { return papers_; }
    QLineEdit* FileEdit() const { return file_; }
    QRadioButton* PortraitButton() const { return portrait_; }
    QRadioButton* LandscapeButton() const { return landscape_; }

private:
    bool PdfChosen() const;
    /// Fills the paper list with the sizes of the chosen printer, keeping
    /// the size of `keepKey` selected when the printer has it.
    void FillPapers(const QString& keepKey);

    QComboBox* printers_ = nullptr;
    QComboBox* papers_ = nullptr;
    QLineEdit* file_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QList<QPageSize> sizes_; ///< the paper list's sizes, in its order
};

} // namespace orvex
