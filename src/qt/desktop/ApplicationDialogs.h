#pragma once

#include "qt/inventory/WindowDialogs.h"

namespace orvex::app {

class FileDialogs;

/// The dialogs of an inventory window in the desktop application: those of
/// WindowDialogs, with every file chosen through the application's
/// FileDialogs, which open where the user chose last in any window. The
/// window's page view chooses its layout files through them too.
class ApplicationDialogs : public WindowDialogs {
public:
    /// `files` and `printer` (not owned) must outlive this.
    ApplicationDialogs(InventoryWindow& window, FileDialogs& files, PrinterSettings& printer);

    std::optional<std::string> ChooseSaveTarget() override;
    std::optional<std::string> ChooseChecksumTarget(const std::string& proposedName) override;
    std::string ChooseComparedInventory() override;
    std::string ChooseChecksumFile() override;
    /// The window of the differences saves its text where the user chooses
    /// through the application's dialogs.
    void ShowDifferencesWindow(DifferencesWindow& differences) override;

private:
    FileDialogs& files_;
};

} // namespace orvex::app
