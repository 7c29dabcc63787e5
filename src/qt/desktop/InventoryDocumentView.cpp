/*
 * Adapts the inventory window to the DocumentView interface, so that the main window can drive it
 * without knowing its type. Commands and the title go straight to the window, while opening a
 * medium or a saved inventory goes to its controller. The factory at the end is the way in, and
 * its arguments decide which dialogs the window gets.
 */
#include "qt/desktop/DocumentView.h"

#include "qt/desktop/ApplicationDialogs.h"
#include "qt/inventory/InventoryWindow.h"

namespace orvex::app {

namespace {

/// The inventory window in a document window.
class InventoryDocumentView : public DocumentView {
public:
    InventoryDocumentView(const ProgramContext& context, PrinterSettings& printer, Notifier& notifier,
                          FileDialogs* dialogs)
        : window_(new InventoryWindow(context, notifier, MakeDialogs(printer, dialogs)))
    {
    }
    QWidget* Widget() override { return window_; }
    bool OnCommand(int id) override { return window_->OnCommand(id); }
    bool IsCommandEnabled(int id) const override { return window_->IsCommandEnabled(id); }
    bool OpenMedium(const std::string& folder, bool checksums) override
    {
        // Any result other than Opened becomes false, upon which the main window closes the new
        // document window again.
        return window_->Controller().OpenMedium(folder, checksums) == InventoryController::OpenResult::Opened;
    }
    bool OpenInventory(SavedInventory saved) override
    {
        // The record is moved into the controller, and success is reported whatever happens there.
        window_->Controller().OpenRecord(std::move(saved));
        return true;
    }
    std::string Title() const override { return window_->WindowTitle(); }
    void SetTitleListener(std::function<void(const std::string&)> listener) override
    {
        window_->SetTitleListener(std::move(listener));
    }

private:
    /// The application's dialogs remember the last folders across every
    /// window; without them the window's own plain dialogs serve. Either
    /// prints on the application's printer settings.
    static InventoryWindow::DialogsFactory MakeDialogs(PrinterSettings& printer, FileDialogs* dialogs)
    {
        // Both factories capture the printer settings by reference, and the second also keeps the
        // bare dialogs pointer, so these objects must live as long as the factory and the dialogs
        // it makes may use them.
        if (!dialogs)
            return [&printer](InventoryWindow& window) { return std::make_unique<WindowDialogs>(window, &printer); };
        return [&printer, dialogs](InventoryWindow& window) {
            return std::make_unique<ApplicationDialogs>(window, *dialogs, printer);
        };
    }

    InventoryWindow* window_; // owned by the document window
};

} // namespace

std::unique_ptr<DocumentView> MakeInventoryView(const ProgramContext& context, PrinterSettings& printer,
                                                Notifier& notifier, FileDialogs* dialogs)
{
    return std::make_unique<InventoryDocumentView>(context, printer, notifier, dialogs);
}

} // namespace orvex::app
