#pragma once

#include "inventory/InventoryOpener.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace orvex {
class MountTable;
} // namespace orvex

namespace orvex::app {

/// The folder choice of "Laufwerk öffnen" and the save dialogs of the
/// document windows. Each dialog opens where its last accepted choice was
/// (the application keeps those folders between runs, see Remembers), or
/// in the nearest folder above it that is still there; the folder choice lists the mounted
/// removable media in its side bar.
class FileDialogs {
public:
    /// Shows `dialog` modally; the accepted path, or empty for cancel.
    using Runner = std::function<QString(QFileDialog& dialog)>;
    /// The mount points to offer in the folder choice's side bar.
    using MediaLister = std::function<std::vector<std::string>()>;

    /// Title of the folder choice.
    static constexpr const char* kChooseFolderTitle = "Bitte wählen Sie ein Verzeichnis";
    /// Title of the save dialogs.
    static constexpr const char* kSaveTitle = "Speichern unter";
    /// Titles of the choice of a saved inventory and of a checksum file.
    static constexpr const char* kInventoryTitle = "Inventar öffnen";
    static constexpr const char* kChecksumTitle = "Prüfsummendatei wählen";
    /// Filters of those choices.
    static constexpr const char* kInventoryFilter = "Orvex-Materialexport (*.ome)";
    static constexpr const char* kChecksumFilter = "Prüfsummendatei (*.sha256 *.txt)";
    static constexpr const char* kAllFilesFilter = "Alle Dateien (*)";
    /// The check box of the folder choice that asks for the checksums
    /// (object name "checksums").
    static constexpr const char* kChecksumsBox = "Prüfsummen berechnen";
    /// Title of the checksum file's save dialog.
    static constexpr const char* kChecksumsSaveTitle = "Prüfsummen speichern unter";

    /// The media come from the running system's mount table by default.
    FileDialogs();

    /// "Laufwerk öffnen": the chosen folder, or empty for cancel. The first
    /// choice opens in the home folder. Below the folders the check box
    /// "Prüfsummen berechnen" asks for the checksums of every file; it shows
    /// the state of the last accepted choice.
    FolderChoice ChooseFolder(QWidget* parent);
    /// "Speichern...": the chosen file, none for cancel. Offers `filters`
    /// (the first is preselected) and asks before it replaces a file.
    std::optional<std::string> ChooseSaveTarget(QWidget* parent, const QStringList& filters);
    /// "Listenlayout speichern unter...": `current` is the layout's path
    /// now; its name is proposed in the last folder a layout went to.
    std::optional<std::string> ChooseLayoutTarget(QWidget* parent, const std::string& current,
                                                  const QString& filter, const QString& suffix);
    /// The checksum file after a scan with checksums: `proposedName` in the
    /// folder of the last inventory save (the checksums belong beside the
    /// inventory), else the home folder; offers `filter` and all files, adds
    /// ".sha256" to a name without a suffix and asks before it replaces a
    /// file.
    std::optional<std::string> ChooseChecksumTarget(QWidget* parent, const std::string& proposedName,
                                                    const QString& filter);

    /// "Inventar öffnen" and "Mit Inventar vergleichen": an existing
    /// material export, or empty for cancel; `title` over the dialog.
    std::string ChooseInventory(QWidget* parent, const QString& title = QString::fromUtf8(kInventoryTitle));
    /// The checksum file of a comparison: an existing file, or empty for
    /// cancel. Opens where the last inventory was chosen.
    std::string ChooseChecksumFile(QWidget* parent);
    /// The text file the differences of a comparison are saved to; none
    /// for cancel. Asks before it replaces a file.
    std::optional<std::string> ChooseTextTarget(QWidget* parent);

    /// The folders the dialogs open in and the check box's state, as
    /// they are kept between runs of the program.
    struct Remembered {
        std::string folder;          ///< chosen in "Laufwerk öffnen"
        std::string saveFolder;      ///< of the last inventory save
        std::string layoutFolder;    ///< of the last layout save
        std::string inventoryFolder; ///< of the last saved inventory opened
        bool checksums = false;      ///< "Prüfsummen berechnen" last accepted

        bool operator==(const Remembered&) const = default;
    };
    Remembered Remembers() const;
    void Remember(const Remembered& remembered);

    void SetRunner(Runner runner) { runner_ = std::move(runner); }
    void SetMediaLister(MediaLister lister) { mediaLister_ = std::move(lister); }

private:
    QString Run(QFileDialog& dialog);

    Runner runner_;
    MediaLister mediaLister_;
    std::string lastFolder_;     // chosen in "Laufwerk öffnen"
    std::string lastSaveFolder_; // of the last inventory save
    std::string lastLayoutFolder_;
    std::string lastInventoryFolder_; // of the last saved inventory opened
    bool checksums_ = false; // the check box of the last accepted folder choice
};

/// The mount points of removable media in `mounts`: those below /media and
/// /run/media (where the desktop mounts sticks and discs), in table order,
/// each once.
std::vector<std::string> RemovableMediaFolders(const MountTable& mounts);

/// `folder` when it is a folder now, else the nearest folder above it that
/// is; empty when none is (or `folder` is empty or relative).
std::string ExistingFolder(const std::string& folder);

} // namespace orvex::app
