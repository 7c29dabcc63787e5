#pragma once

#include "inventory/FileChecksums.h"
#include "inventory/InventoryDialogs.h"
#include "inventory/InventoryDocument.h"
#include "inventory/InventoryRow.h"
#include "inventory/MaterialImport.h"
#include "inventory/MediumScan.h"
#include "inventory/ProgramContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class DeviceContext;
class DirectoryLister;
class Notifier;
class VolumeQuery;

/// The flows of one open inventory, without a window: reading a medium (the
/// scan, the checksums of its files), showing a saved record, filling the
/// list, the classification, the saves, the print and the comparison with a
/// record. It holds the InventoryDocument; the window holds it and shows the
/// document's layout.
///
/// Every question and choice goes through the InventoryDialogs; what the
/// flows need of the window that shows the list goes through Window. The
/// scan, the checksums, the comparison and every fill of the list run on a
/// thread of their own (RunBeside) under one of the dialogs' waits, while
/// the window keeps turning; meanwhile the controller is busy and the window
/// takes no command.
///
/// When the controller goes it writes the list settings (MAT_DVInhalt.lst)
/// of a list it has set up.
class InventoryController {
public:
    /// What the flows need of the window that shows the list.
    class Window {
    public:
        virtual ~Window() = default;

        /// Closes the in-place editor before a flow changes the list.
        virtual void CloseEditor() = 0;
        /// The size of the list's client area in pixels.
        virtual int ClientWidth() const = 0;
        virtual int ClientHeight() const = 0;
        /// Runs `work` with a device that measures as the window does,
        /// `width` × `height` pixels. Called on the thread of the work.
        virtual void MeasureOn(int width, int height, const std::function<void(DeviceContext&)>& work) const = 0;
        /// Counts the pages the window will show, on `dc` (a device from
        /// MeasureOn), while the list is busy: the first paint then finds
        /// them known. Called on the thread of the work.
        virtual void CountScreenPages(DeviceContext& dc) = 0;
        /// The layout was loaded anew: show it from its first page, the
        /// page's width across the window.
        virtual void ShowNewLayout() = 0;
        /// The list is worked on beside the window: show `text` instead
        /// of it until ListReady.
        virtual void ListBusy(const std::string& text) = 0;
        virtual void ListReady() = 0;
        /// The inventory's title (its volume label) is `title` now.
        virtual void TitleChanged(const std::string& title) = 0;
    };

    /// What OpenMedium did.
    enum class OpenResult {
        Opened,    ///< the folder was read and its inventory is shown
        NotOpened, ///< the choice was no local folder: nothing was read
        Cancelled, ///< the user stopped the scan: nothing is shown
    };

    /// Titles of the waits.
    static constexpr const char* kOpenTitle = "Laufwerk öffnen";
    static constexpr const char* kCompareTitle = "Mit Inventar vergleichen";
    /// The text the window shows while its list is being filled.
    static constexpr const char* kFillingText = "Die Liste wird aufgebaut ...";
    /// The question "Drucken..." asks when the columns are wider than the
    /// paper.
    static constexpr const char* kFitToPaperQuestion =
        "Die Spalten der Liste sind zusammen breiter als das Papier. Was rechts über den Seitenrand "
        "hinausragt, wird nicht gedruckt.\n\nSollen die Spalten vor dem Drucken an die Papierbreite "
        "angepasst werden?\n\nJa: Die Spalten werden angepasst.\nNein: Die Liste wird gedruckt, wie sie ist.";
    /// The question of the comparison after the material export was chosen.
    static constexpr const char* kChecksumQuestion =
        "Soll auch der Inhalt der Dateien verglichen werden? Dazu wird die Prüfsummendatei gebraucht, die beim "
        "Erstellen des Inventars geschrieben wurde (mit „Prüfsummen berechnen“ beim Öffnen des "
        "Laufwerks).\n\nJa: Eine Prüfsummendatei wählen.\nNein: Nur Dateien, Größen und Daten vergleichen.";
    /// The question when the user closes the checksum file's save dialog
    /// without a name.
    static constexpr const char* kDiscardChecksumsQuestion =
        "Die Prüfsummen sind noch nicht gespeichert. Sollen sie verworfen werden?";
    /// The wait of a save.
    static constexpr const char* kSaveTitle = "Speichern";
    static constexpr const char* kSavingText = "Das Inventar wird gespeichert ...";
    /// The note when the reading of the checksums was cancelled.
    static constexpr const char* kChecksumsCancelledText =
        "Die Berechnung der Prüfsummen wurde abgebrochen; es wird keine Prüfsummendatei gespeichert.";

    /// The context's start directory is where MAT_DVInhalt.scl,
    /// MAT_DVInhalt.lst, Company.ini, BookNo.ini and logo.jpg are found (the
    /// two ini files as the context read them). Media are read
    /// through `lister` and `volumes` when both are given, else through the
    /// running system. What the engine's loads, fills and saves tell the
    /// user goes to `notifier` (work beside the window through RunBeside's
    /// forwarding notifier). `dialogs`, `window`, `notifier` and those two
    /// must outlive the controller.
    InventoryController(const ProgramContext& context, InventoryDialogs& dialogs, Window& window, Notifier& notifier,
                        DirectoryLister* lister = nullptr, VolumeQuery* volumes = nullptr);
    /// Writes the list settings when a layout was set up.
    ~InventoryController();
    InventoryController(const InventoryController&) = delete;
    InventoryController& operator=(const InventoryController&) = delete;

    // Opening ------------------------------------------------------------------

    /// The open-drive flow's part in the window: the set-up (layout, header
    /// values, page-width zoom), the scan of `folder`, the volume label and
    /// rows taken over, the list filled, and the user told about folders
    /// that could not be read. On NotOpened or Cancelled the inventory stays
    /// empty and the caller closes the window.
    ///
    /// With `checksums` every file found is read after the scan, under the
    /// same wait ("Abbrechen" there stops only the checksums: the inventory
    /// still opens). After the list is filled the user hears which files
    /// have no checksum and why, and is asked where the checksum file goes
    /// (SaveChecksums).
    OpenResult OpenMedium(const std::string& folder, bool checksums = false);
    /// "Inventar öffnen"'s part in the window: the set-up, then the saved
    /// volume label and rows in their saved order, the list filled.
    void OpenRecord(SavedInventory saved);

    /// Writes `checksums` into the file the user chooses, proposing
    /// ChecksumFileName of the volume label. A failed write is told and the
    /// choice comes again; no name asks whether the checksums are to be
    /// discarded (No asks for the name again). True when written.
    bool SaveChecksums(const std::vector<FileChecksum>& checksums);
    /// The name proposed for the checksum file of the volume `volumeName`.
    static std::string ChecksumFileName(const std::string& volumeName);

    // Commands -------------------------------------------------------------------

    /// "Speichern...": the choice, then the save of InventoryDocument::Save
    /// (a workbook for a name ending in ".xls", the material export for
    /// every other name), beside the window under a wait. True when the
    /// inventory was written; from then on it counts as unchanged.
    bool Save();
    /// "Listenlayout speichern unter...": the layout (the list's
    /// appearance) into the chosen file; the inventory keeps its title.
    void SaveLayout();
    /// "Drucken...": a list wider than the paper (after the user widened or
    /// moved columns) is first offered the inventory's fitting, then the
    /// print dialog and the job.
    void Print();
    /// "Geheimhaltungsgrad...": the classification dialog; after "OK" the
    /// list is filled again, and a change in it makes the inventory
    /// changed.
    void Classify();
    /// "Mit Inventar vergleichen...": the material export (and, after Yes
    /// to kChecksumQuestion, a checksum file) chosen, then, beside the
    /// window, the record read, the medium read again and compared with it;
    /// the differences show in a window of their own. A file that is no
    /// material export is told and compares nothing; "Abbrechen" stops it.
    /// Only for an inventory read from a medium.
    void Compare();
    /// The headline of a comparison whose medium folder is gone.
    static constexpr const char* kNotComparedHeadline = "Vergleich nicht möglich";
    /// Whether Compare has a medium to read.
    bool CanCompare() const { return !mediumFolder_.empty(); }

    /// Writes the material export of the rows to `fileName`; 0 written.
    int ExportMaterial(const std::string& fileName) const;

    /// Before the window closes: an inventory changed since it was last
    /// saved asks kSaveChangesQuestion. True when the window may close:
    /// nothing to save, "Verwerfen", or "Speichern" and the save was
    /// written; false for "Abbrechen" or a save that was not written.
    bool ConfirmClose();
    /// The question of ConfirmClose for the inventory `title`.
    static std::string SaveChangesQuestion(const std::string& title);

    // State ------------------------------------------------------------------------

    /// Whether a medium or a record was taken over; a window without one
    /// has nothing to save, print or classify.
    bool HasInventory() const { return hasInventory_; }
    /// Whether levels or remarks changed since the inventory was opened or
    /// last saved.
    bool IsModified() const { return modified_; }
    /// A change made in the window itself (an edited cell) counts too.
    void MarkModified() { modified_ = true; }
    /// A cell of the list edited in place (list row, column index, its
    /// text now): the row it shows takes the text
    /// (InventoryDocument::TakeCellEdit), so it is saved and classified,
    /// and a change makes the inventory changed.
    void CellEdited(int row, int column, const std::string& text);

    /// True while a flow runs: the window takes no command and cannot close.
    bool IsBusy() const { return busy_; }
    /// The folder whose medium was read; empty for a saved record or none.
    const std::string& MediumFolder() const { return mediumFolder_; }
    const std::string& VolumeName() const { return inventory_.VolumeName(); }
    /// The rows in the list's order; the classification edits them.
    std::vector<InventoryRow>& Rows() { return inventory_.Rows(); }
    const std::vector<InventoryRow>& Rows() const { return inventory_.Rows(); }
    InventoryDocument& Inventory() { return inventory_; }
    const InventoryDocument& Inventory() const { return inventory_; }

private:
    void SetUp();
    std::unique_ptr<MediumScan> MakeScan() const;
    void TakeOver(std::string volumeName, std::vector<InventoryRow> rows);
    void FillList();
    MediumScanResult Scan(const std::string& folder, bool keepFilePaths);
    std::vector<FileChecksum> ReadChecksums(const MediumScanResult& scan);
    /// Runs `work` on the list beside the window, on the window's measuring
    /// device, then counts the pages, so the next paint finds them.
    void WorkOnList(const std::string& title, const std::string& text,
                    const std::function<void(DeviceContext&, Notifier&)>& work);
    /// The wait of the open-drive flow when one runs, else a new one.
    WorkWait& WaitFor(std::unique_ptr<WorkWait>& own, const std::string& title, const std::string& text,
                      bool cancellable);

    InventoryDialogs& dialogs_;
    Window& window_;
    Notifier& notifier_;
    DirectoryLister* lister_;
    VolumeQuery* volumes_;
    InventoryDocument inventory_;
    std::string mediumFolder_;
    bool setUpDone_ = false;
    bool busy_ = false;
    bool hasInventory_ = false;
    bool modified_ = false;
    /// The wait of the open-drive flow, which the scan, the checksums and
    /// the first fill share; null outside it.
    WorkWait* openWait_ = nullptr;
};

} // namespace orvex
