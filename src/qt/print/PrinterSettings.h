#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinterInfo;
class QWidget;

namespace orvex {

class Notifier;

/// The application's printer: the printer adopted last (at start the
/// system's default printer, later the one chosen in the printer set-up or
/// in a print dialog) with its settings, and the printer of the running
/// print job.
///
/// Two records are kept of the adopted printer: `Current()` is used for the
/// next job and may be changed for it (the orientation preset of a job),
/// `Saved()` holds the settings as adopted; the current record is reset to
/// the saved one after every job and after a cancelled dialog, so a change
/// for one job lasts for that job only.
///
/// The number of copies chosen in a print dialog is printed by the printer
/// (the job's printer carries it) and offered again by the next dialog; the
/// records themselves always hold one copy.
///
/// The dialogs go through replaceable functions, so that tests and other
/// callers need no person.
class PrinterSettings {
public:
    /// The settings of one printer as a print job uses them. A printer that
    /// writes a PDF file has an empty printer name.
    struct PrinterRecord {
        QString printerName;
        QPrinter::OutputFormat outputFormat = QPrinter::NativeFormat;
        QString outputFileName;
        QPageSize pageSize = QPageSize(QPageSize::A4);
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        QPrinter::ColorMode colorMode = QPrinter::Color;
        int copies = 1;

        /// Takes the settings of `printer`.
        static PrinterRecord Of(const QPrinter& printer);
        /// Gives the settings to `printer` (its copies too).
        void ApplyTo(QPrinter& printer) const;
        bool operator==(const PrinterRecord&) const = default;
    };

    /// Shows the print dialog for `printer`, whose pages run from 1 to
    /// `maxPage` (0: no page range can be chosen). On confirmation the
    /// printer carries the choice (printer, copies, page range) and the
    /// function returns true.
    using PrintDialogRunner = std::function<bool(QWidget* parent, QPrinter& printer, int maxPage)>;
    /// Makes the printer object of a job or dialog (tests put in printers
    /// that fail).
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    /// Shows the printer set-up dialog for `printer` (printer, paper and
    /// orientation, no page range); true when the user confirmed.
    using SetupDialogRunner = std::function<bool(QWidget* parent, QPrinter& printer)>;

    /// The message (through the notifier) when the dialog gives no usable
    /// printer.
    static constexpr const char* kNoPrinterContext = "Druckerkontext konnte nicht erstellt werden";

    /// Adopts the system's default printer when there is one.
    PrinterSettings();
    /// Adopts `printer` when it is not null (tests pass a null one).
    explicit PrinterSettings(const QPrinterInfo& printer);
    ~PrinterSettings();
    PrinterSettings(const PrinterSettings&) = delete;
    PrinterSettings& operator=(const PrinterSettings&) = delete;

    /// Takes over the printer that `printer` names, with its settings, into
    /// both records; the records keep one copy. A printer that the system
    /// does not know (any more) leaves the records as they were; its name
    /// is taken over all the same.
    void AdoptPrinter(const QPrinter& printer);
    /// Whether a printer has been adopted.
    bool HasSettings() const { return adopted_; }
    const QString& DeviceName() const { return deviceName_; }
    const PrinterRecord& Current() const { return current_; }
    const PrinterRecord& Saved() const { return saved_; }
    /// Copies chosen in the last print dialog; offered by the next one.
    int Copies() const { return copies_; }

    /// Sets the orientation of the next job. False when no printer is
    /// adopted.
    bool SetOrientation(bool portrait);

    /// The printer for a job whose pages run from 1 to `maxPage` (0: the
    /// page count is unknown). Without dialog: the adopted printer with one
    /// copy, or null when none is adopted. With dialog: the dialog starts
    /// from the current record and the remembered copies; confirming adopts
    /// the chosen printer and gives the job's printer (with the chosen
    /// copies and page range), cancelling resets the current record and
    /// gives null. The printer stays owned by the settings until
    /// ReleasePrinterDC. A chosen printer that cannot be opened is told
    /// through `notifier`.
    QPrinter* GetPrinterDC(bool showDialog, Notifier& notifier, int maxPage = 0);
    /// The printer of the running job, or null.
    QPrinter* PrinterDC() const { return printerDC_.get(); }
    /// Whether the last dialog returned a page range.
    bool PageRangeChosen() const { return pageRangeChosen_; }
    /// Whether the job's printer was made without a dialog.
    bool OwnDC() const { return ownDC_; }
    /// Ends the use of the job's printer and resets the current record from
    /// the saved one. True when there was no printer or the reset was made.
    bool ReleasePrinterDC();

    /// The printer set-up dialog; confirming adopts its printer and makes
    /// its orientation the preset of the following jobs. True when the user
    /// confirmed.
    bool PrintSetup(QWidget* parent = nullptr);
    /// The orientation chosen in the last confirmed set-up; none before.
    std::optional<QPageLayout::Orientation> SetupOrientation() const { return setupOrientation_; }

    void SetPrintDialogRunner(PrintDialogRunner runner) { printDialog_ = std::move(runner); }
    void SetSetupDialogRunner(SetupDialogRunner runner) { setupDialog_ = std::move(runner); }
    void SetPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }
    /// Parent window of the dialogs.
    void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

    /// How a job into a PDF file in colour draws its pages: on `threads`
    /// threads (0: one per core), their part files in `tempFolder`. The
    /// application sets what its context says; one thread per core and
    /// /tmp until then.
    void SetPdfDrawing(unsigned threads, std::string tempFolder)
    {
        pdfThreads_ = threads;
        pdfTempFolder_ = std::move(tempFolder);
    }
    unsigned PdfThreads() const { return pdfThreads_; }
    const std::string& PdfTempFolder() const { return pdfTempFolder_; }

    /// The default dialogs: Qt's print dialog (selection and current page
    /// unavailable; printing into a PDF file offered) and the set-up dialog
    /// of this program.
    static bool RunPrintDialog(QWidget* parent, QPrinter& printer, int maxPage);
    static bool RunSetupDialog(QWidget* parent, QPrinter& printer);

private:
    unsigned pdfThreads_ = 0;
    std::string pdfTempFolder_ = "/tmp";
    /// A printer made from the current record.
    std::unique_ptr<QPrinter> MakePrinter() const;
    /// Whether the system can print on the printer of `printer`: one it
    /// knows, or a PDF file with a name.
    static bool CanOpen(const QPrinter& printer);

    QString deviceName_;
    PrinterRecord current_;
    PrinterRecord saved_;
    bool adopted_ = false;
    int copies_ = 1;
    std::unique_ptr<QPrinter> printerDC_;
    bool ownDC_ = false;
    bool pageRangeChosen_ = false;

    PrintDialogRunner printDialog_;
    std::optional<QPageLayout::Orientation> setupOrientation_;
    SetupDialogRunner setupDialog_;
    PrinterFactory printerFactory_;
    QWidget* dialogParent_ = nullptr;
};

} // namespace orvex
