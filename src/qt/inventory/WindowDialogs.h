#pragma once

#include "inventory/InventoryDialogs.h"

namespace orvex {

class PrinterSettings;
class ClassificationDialog;
class DifferencesWindow;
class InventoryWindow;

/// The dialogs of an inventory window on the desktop: questions and hints
/// through the current notifier (message boxes), the file choices as plain
/// file dialogs, the classification dialog run modally, the differences in
/// a window of their own beside the inventory's, the print command's job on
/// the application's printer settings, and the wait cursor with a progress
/// dialog for long work. The desktop's dialogs derive from it to choose files
/// where the user chose last.
class WindowDialogs : public InventoryDialogs {
public:
    /// `window` is the parent of every dialog and must outlive this, as
    /// `printer` (the application's printer settings; null: Print prints
    /// nothing) must.
    explicit WindowDialogs(InventoryWindow& window, PrinterSettings* printer = nullptr)
        : window_(window), printer_(printer)
    {
    }

    bool Ask(const std::string& question) override;
    void Inform(const std::string& message) override;
    /// A question box over the window with "Speichern", "Verwerfen" and
    /// "Abbrechen".
    SaveChoice AskSaveChanges(const std::string& question) override;

    std::optional<std::string> ChooseSaveTarget() override;
    /// The page view's choice of a layout file.
    std::optional<std::string> ChooseLayoutTarget() override;
    std::optional<std::string> ChooseChecksumTarget(const std::string& proposedName) override;
    std::string ChooseComparedInventory() override;
    std::string ChooseChecksumFile() override;

    /// Runs the classification dialog through RunClassification.
    ClassificationAnswer EditClassification(std::vector<InventoryRow>& rows) override;
    /// Makes the window of the differences (deleted when closed) and hands
    /// it to ShowDifferencesWindow.
    void ShowDifferences(const ComparisonReport& report) override;
    /// The print command's job: print dialog, portrait preset, then the
    /// chosen pages.
    void Print() override;
    /// A WorkProgress over the window.
    std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string& text, bool cancellable) override;

    /// Runs `dialog` modally; its result code (Accepted after "OK").
    virtual int RunClassification(ClassificationDialog& dialog);
    /// Shows the window of the differences beside the other windows.
    virtual void ShowDifferencesWindow(DifferencesWindow& differences);

protected:
    InventoryWindow& Window() const { return window_; }

private:
    InventoryWindow& window_;
    PrinterSettings* printer_;
};

} // namespace orvex
