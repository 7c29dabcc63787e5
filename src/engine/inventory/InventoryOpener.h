#pragma once

#include "inventory/InventoryDialogs.h"
#include "inventory/MaterialImport.h"

#include <memory>
#include <string>

namespace orvex {

class Notifier;
class VolumeQuery;

/// What "Laufwerk öffnen" chose: the folder (empty for cancel) and whether
/// the checksums of its files are to be computed.
struct FolderChoice {
    // Implicit: a folder alone is a choice without checksums.
    FolderChoice(std::string chosen = {}, bool withChecksums = false)
        : folder(std::move(chosen)), checksums(withChecksums)
    {
    }
    std::string folder;
    bool checksums = false;
};

/// The flows that open an inventory in a window of its own, up to the point
/// where the window takes over: "Laufwerk öffnen" (the folder chosen, a
/// folder that is not local refused, the drive question) and "Inventar
/// öffnen" (the material export chosen and read beside the window, a file
/// that is no whole export refused before any window opens).
class InventoryOpener {
public:
    /// What the flows need of the desktop.
    class Host {
    public:
        virtual ~Host() = default;

        /// The folder to read; an empty folder for cancel.
        virtual FolderChoice ChooseFolder() = 0;
        /// The material export to show; empty for cancel.
        virtual std::string ChooseRecord() = 0;
        /// A Yes/No question with No as the default; true means Yes.
        virtual bool Ask(const std::string& question) = 0;
        /// A wait while work runs beside the window.
        virtual std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string& text,
                                               bool cancellable) = 0;
        /// A new window reads the medium of `folder` (with the checksums of
        /// its files when `checksums`); false when it read nothing and is
        /// gone again.
        virtual bool ShowMedium(const std::string& folder, bool checksums) = 0;
        /// A new window shows `saved`, read from `file`; false when it
        /// shows nothing and is gone again.
        virtual bool ShowRecord(const std::string& file, SavedInventory saved) = 0;
    };

    /// Title and text of the wait while a record is read.
    static constexpr const char* kRecordTitle = "Inventar öffnen";
    static constexpr const char* kRecordText = "Das Inventar wird gelesen ...";

    /// `volumes` answers the drive question. Both must outlive the opener.
    /// What reading a record tells the user goes to `notifier`.
    InventoryOpener(Host& host, VolumeQuery& volumes, Notifier& notifier)
        : host_(host), volumes_(volumes), notifier_(notifier)
    {
    }

    /// "Laufwerk öffnen". True when a window shows the medium.
    bool OpenDrive();
    /// "Inventar öffnen". True when a window shows the record.
    bool OpenRecord();

private:
    Host& host_;
    VolumeQuery& volumes_;
    Notifier& notifier_;
};

} // namespace orvex
