#pragma once

#include "inventory/FileChecksums.h"
#include "inventory/InventoryDocument.h"
#include "inventory/InventoryRow.h"
#include "inventory/MaterialImport.h"
#include "inventory/MediumScan.h"
#include "qt/pageview/CScriptListView.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCloseEvent;
class QPainter;
class QPaintEvent;

namespace orvex {

class CDifferencesWindow;
class CDlgSetGGrad;
class DeviceContext;
class WorkProgress;

/// The window of one inventory: the page view of its list, specialised for
/// the medium that was opened in it. It wraps an InventoryDocument (the
/// layout MAT_DVInhalt.scl with its header values, the volume label and the
/// rows) and carries the commands of an open inventory: save, print, the
/// classification dialog and the four zooms.
///
/// A view made for a new, empty window (scanRequested not set) loads no
/// layout and shows an empty page view. The open-drive flow calls
/// OpenFolder, which sets scanRequested, runs the set-up (layout, header
/// values, page-width zoom), scans the folder and fills the list.
///
/// "Inventar öffnen" calls OpenInventory instead, with a saved inventory
/// read back from a material export: the same set-up and fill, no scan.
/// Only a window that scanned a medium compares it with a saved inventory
/// ("Mit Inventar vergleichen...").
///
/// The scan and every fill of the list run on a thread of their own while
/// the window keeps repainting: the wait cursor shows, and a progress
/// dialog once the work takes longer than 0.7 s ("Abbrechen" only during
/// the scan: a fill always runs to its end, so the list is never half
/// there). Meanwhile the view takes no command, cannot be closed, and
/// paints "Die Liste wird aufgebaut ..." instead of the list being filled.
///
/// When the view is destroyed it writes the list settings
/// (MAT_DVInhalt.lst) of its list into the start directory.
///
/// The dialogs the commands open go through replaceable functions so that
/// tests and other callers need no person.
class COrvex_TallimarView : public CScriptListView {
public:
    // Command ids of the inventory view (menu 129, toolbar 128).
    static constexpr int kIdFileSaveAs = id::kFileSaveAs;
    static constexpr int kIdFilePrint = id::kFilePrint;
    static constexpr int kIdSetClassification = id::kSetClassification;
    static constexpr int kIdZoomWholePage = id::kZoomWholePage;
    static constexpr int kIdZoomPageWidth = id::kZoomPageWidth;
    static constexpr int kIdZoomIn = id::kZoomIn;
    static constexpr int kIdZoomOut = id::kZoomOut;
    static constexpr int kIdFileSaveLayoutAs = id::kFileSaveLayoutAs;
    static constexpr int kIdFileCompareInventory = id::kFileCompareInventory;

    /// Filters of the save dialog, in this order.
    static constexpr const char* kExcelFilter = "Microsoft Excel (*.xls)";
    static constexpr const char* kXlsxFilter = "Excel-Arbeitsmappe (*.xlsx)";
    static constexpr const char* kMaterialFilter = "Orvex-Material Export (*.ome)";

    /// What OpenFolder did.
    enum class OpenResult {
        Opened,       ///< the folder was read and its inventory is shown
        NotOpened,    ///< the choice was no local folder: nothing was read
        Cancelled,    ///< the user stopped the scan: nothing is shown
    };

    /// Asks for the file "Speichern..." writes; none for cancel. The
    /// default is a QFileDialog with the two filters and an overwrite prompt.
    using SaveTargetChooser = std::function<std::optional<std::string>(QWidget* parent)>;
    /// Runs the classification dialog modally; returns QDialog's result
    /// code (Accepted after "OK"). The default calls exec().
    using ClassificationDialogRunner = std::function<int(CDlgSetGGrad& dialog)>;
    /// Runs the print job of "Drucken..." for `view`. The default is the
    /// print command's job (print dialog, then the chosen pages) on the
    /// application's printer.
    using PrintRunner = std::function<void(COrvex_TallimarView& view)>;
    /// Runs the scan of `folder`; the default is MediumScanJob on the
    /// running system, in a worker thread while a progress dialog shows the
    /// files found so far and offers to cancel.
    using ScanRunner = std::function<MediumScanResult(const std::string& folder)>;
    /// What "Mit Inventar vergleichen..." compares the medium with: the
    /// material export, and the checksum file when the content is compared
    /// too (empty otherwise).
    struct CompareSources {
        std::string inventoryFile;
        std::string checksumFile;
    };
    /// Asks for them; none for cancel.
    using CompareSourcesChooser = std::function<std::optional<CompareSources>(QWidget* parent)>;
    /// Asks for one file; empty for cancel.
    using FileChooser = std::function<std::string(QWidget* parent)>;
    /// Shows the window of the differences (made with the view's window as
    /// its parent, deleted when closed); the default shows it beside the
    /// other windows.
    using DifferencesShower = std::function<void(CDifferencesWindow* window)>;

    /// The question of the default CompareSourcesChooser after the material
    /// export was chosen.
    static constexpr const char* kChecksumQuestion =
        "Soll auch der Inhalt der Dateien verglichen werden? Dazu wird die Prüfsummendatei gebraucht, die beim "
        "Erstellen des Inventars geschrieben wurde (orvex-tallimar scan --checksums).\n\nJa: Eine Prüfsummendatei "
        "wählen.\nNein: Nur Dateien, Größen und Daten vergleichen.";
    /// Reads the files of `scan` (made with their paths kept) and returns
    /// their checksums; the default is ChecksumJob beside the window while
    /// the progress dialog counts the files and bytes and offers to cancel.
    using ChecksumRunner = std::function<std::vector<FileChecksum>(const MediumScanResult& scan)>;
    /// Asks for the checksum file, proposing the name `proposedName`; none
    /// for cancel. The default is a QFileDialog with an overwrite prompt.
    using ChecksumTargetChooser =
        std::function<std::optional<std::string>(QWidget* parent, const std::string& proposedName)>;

    /// Filter of the checksum file's save dialog.
    static constexpr const char* kChecksumFilter = "Prüfsummen (*.sha256)";
    /// The question when the user closes the checksum file's save dialog
    /// without a name.
    static constexpr const char* kDiscardChecksumsQuestion =
        "Die Prüfsummen sind noch nicht gespeichert. Sollen sie verworfen werden?";
    /// The note when the reading of the checksums was cancelled.
    static constexpr const char* kChecksumsCancelledText =
        "Die Berechnung der Prüfsummen wurde abgebrochen; es wird keine Prüfsummendatei gespeichert.";

    /// `startDirectory`: where MAT_DVInhalt.scl, MAT_DVInhalt.lst,
    /// Company.ini, BookNo.ini and logo.jpg are found.
    /// Every message of the window and of its work goes to `notifier`
    /// (the desktop's message boxes), which outlives the window; work that
    /// runs beside the window tells it after it has ended.
    COrvex_TallimarView(std::string startDirectory, Notifier& notifier, QWidget* parent = nullptr);
    /// Writes the list settings (when a layout was set up) and deletes the rows.
    ~COrvex_TallimarView() override;

    // The inventory -----------------------------------------------------------

    /// The open-drive flow's part in the window: sets scanRequested, runs
    /// the initial set-up, scans `folder` (wait cursor, progress dialog for
    /// long scans), takes over volume label and rows, fills the list and
    /// tells the user about folders that could not be read. On NotOpened or
    /// Cancelled the inventory stays empty and the caller closes the window.
    ///
    /// With `checksums` every file found is read after the scan, under the
    /// same progress dialog ("Abbrechen" there stops only the checksums: the
    /// inventory still opens). After the list is filled the user hears which
    /// files have no checksum and why, and the save dialog asks where the
    /// checksum file goes (SaveChecksums).
    OpenResult OpenFolder(const std::string& folder, bool checksums = false);

    /// Writes `checksums` into the file the user chooses: the save dialog
    /// proposes the volume label with ".sha256". A failed write is told and
    /// the dialog comes again; closing the dialog without a name asks
    /// whether the checksums are to be discarded (No shows it again). True
    /// when the file was written.
    bool SaveChecksums(const std::vector<FileChecksum>& checksums);
    /// The name the checksum file's save dialog proposes for the volume
    /// label `volumeName`.
    static std::string ChecksumFileName(const std::string& volumeName);

    /// "Inventar öffnen"'s part in the window: sets scanRequested, runs the
    /// initial set-up (the page header from the start directory's data
    /// files), takes over the saved volume label and rows in their saved
    /// order and fills the list. The user can classify and save again.
    void OpenInventory(SavedInventory saved);

    /// The folder whose medium the window scanned; empty for a window that
    /// shows a saved inventory or nothing.
    const std::string& MediumFolder() const { return mediumFolder_; }

    /// Set by the open-drive flow before the set-up; without it InitialSetUp
    /// does nothing.
    void SetScanRequested(bool requested) { scanRequested_ = requested; }
    bool ScanRequested() const { return scanRequested_; }
    /// Loads the layout, sets the header values and the page settings for
    /// the window's client size, then zooms to the page width. Only when
    /// scanRequested is set.
    void InitialSetUp();

    /// Takes over the result of a scan without filling the list.
    void SetInventory(std::string volumeName, std::vector<InventoryRow> rows);
    /// Hands all rows and the volume label to the list (running numbers,
    /// cells by field name, word wrapping, columns fitted for the screen,
    /// the user's list settings over them) and repaints. The work runs
    /// beside the window (see above); this returns when it is done.
    void FillList();

    /// True while a scan or a fill runs for this window.
    bool IsBusy() const { return busy_; }
    /// The text the view shows while its list is being filled.
    static constexpr const char* kFillingText = "Die Liste wird aufgebaut ...";
    /// The question "Drucken..." asks when the columns are wider than the
    /// paper.
    static constexpr const char* kFitToPaperQuestion =
        "Die Spalten der Liste sind zusammen breiter als das Papier. Was rechts über den Seitenrand "
        "hinausragt, wird nicht gedruckt.\n\nSollen die Spalten vor dem Drucken an die Papierbreite "
        "angepasst werden?\n\nJa: Die Spalten werden angepasst.\nNein: Die Liste wird gedruckt, wie sie ist.";

    /// Volume label of the medium; empty until a scan.
    const std::string& VolumeName() const { return inventory_.VolumeName(); }
    /// The window title: the volume label.
    std::string WindowTitle() const { return inventory_.VolumeName(); }
    /// Called with the new title when a scan has set the volume label.
    void SetTitleListener(std::function<void(const std::string&)> listener) { titleListener_ = std::move(listener); }

    /// The inventory's rows in scan order; the classification dialog edits
    /// them in place.
    std::vector<InventoryRow>& Rows() { return inventory_.Rows(); }
    const std::vector<InventoryRow>& Rows() const { return inventory_.Rows(); }
    InventoryDocument& Inventory() { return inventory_; }
    const InventoryDocument& Inventory() const { return inventory_; }

    // Commands ---------------------------------------------------------------

    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) const override;

    /// "Speichern...": the save dialog, then a workbook for a name ending in
    /// ".xls" and the material export for every other name.
    void OnFileSaveAs();
    /// "Listenlayout speichern unter...": the layout's save dialog, then the
    /// layout (the list's appearance) into that file; the window keeps its
    /// caption.
    void OnFileSaveLayoutAs();
    /// "Drucken...": the print job with the print dialog, portrait preset.
    /// A list wider than the paper (after the user widened or moved
    /// columns) is first offered the inventory's fitting: "Ja" fits the
    /// columns to the paper, "Nein" prints as is.
    void OnFilePrint();
    /// "Geheimhaltungsgrad...": the classification dialog; after "OK" the
    /// list is filled again and the window repainted.
    void OnSetClassification();
    /// "Mit Inventar vergleichen...": the material export (and optionally a
    /// checksum file) chosen, then, beside the window, the record read, the
    /// medium read again and compared with it; the differences show in a
    /// window of their own. A file that is no material export is told and
    /// compares nothing; "Abbrechen" in the progress stops it.
    void OnCompareWithInventory();
    /// Writes the material export of the rows to `fileName`; 0 written.
    int ExportMaterial(const std::string& fileName) const;

    // Seams -------------------------------------------------------------------

    void SetSaveTargetChooser(SaveTargetChooser chooser) { saveTargetChooser_ = std::move(chooser); }
    void SetClassificationDialogRunner(ClassificationDialogRunner runner) { dialogRunner_ = std::move(runner); }
    void SetPrintRunner(PrintRunner runner) { printRunner_ = std::move(runner); }
    void SetScanRunner(ScanRunner runner) { scanRunner_ = std::move(runner); }
    void SetCompareSourcesChooser(CompareSourcesChooser chooser) { compareSourcesChooser_ = std::move(chooser); }
    void SetDifferencesShower(DifferencesShower shower) { differencesShower_ = std::move(shower); }

    /// The CompareSourcesChooser of two file choices: the material export
    /// through `inventory`, then, after Yes to kChecksumQuestion (asked
    /// through `notifier`), the checksum file through `checksums`;
    /// cancelling either cancels the comparison.
    static CompareSourcesChooser MakeCompareSourcesChooser(FileChooser inventory, FileChooser checksums,
                                                           Notifier& notifier);
    void SetChecksumRunner(ChecksumRunner runner) { checksumRunner_ = std::move(runner); }
    void SetChecksumTargetChooser(ChecksumTargetChooser chooser) { checksumTargetChooser_ = std::move(chooser); }

protected:
    /// Draws the client area into an off-screen image and copies it to the
    /// window in one piece, so the pages never flicker.
    void paintEvent(QPaintEvent* event) override;
    /// Refused while the window's work runs: the work uses the window.
    void closeEvent(QCloseEvent* event) override;

private:
    MediumScanResult ScanWithProgress(const std::string& folder);
    std::vector<FileChecksum> ChecksumsWithProgress(const MediumScanResult& scan);
    /// Runs `work` on the list beside the window, on a device of the
    /// window's size, then counts the pages, so the next paint finds them.
    /// `work` tells the user through the notifier it is given.
    void WorkOnList(const QString& title, const QString& text,
                    const std::function<void(DeviceContext&, Notifier&)>& work);

    InventoryDocument inventory_;
    std::string mediumFolder_;
    bool scanRequested_ = false;
    /// The open-drive flow reads the files' checksums too: the scan keeps
    /// the paths of the files.
    bool checksumsRequested_ = false;
    bool setUpDone_ = false;
    /// A scan or a fill runs: no commands, no closing.
    bool busy_ = false;
    /// The list is being filled on another thread: nothing may touch it.
    bool filling_ = false;
    /// The progress of the open-drive flow, which the scan and the first
    /// fill share; null outside it.
    WorkProgress* openProgress_ = nullptr;
    /// What the view shows instead of the list while it is filled.
    QString workText_;
    std::function<void(const std::string&)> titleListener_;
    SaveTargetChooser saveTargetChooser_;
    ClassificationDialogRunner dialogRunner_;
    PrintRunner printRunner_;
    ScanRunner scanRunner_;
    CompareSourcesChooser compareSourcesChooser_;
    DifferencesShower differencesShower_;
    ChecksumRunner checksumRunner_;
    ChecksumTargetChooser checksumTargetChooser_;
};

} // namespace orvex
