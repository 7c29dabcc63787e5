#pragma once

#include "inventory/MaterialImport.h"
#include "inventory/ProgramContext.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace orvex {
class Notifier;
class PrinterSettings;
} // namespace orvex

namespace orvex::app {

/// What the main window asks of the view in a document window: the widget to
/// show, the commands it carries, reading a medium or a saved inventory, and
/// its title.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    /// The view's widget; the document window takes it over.
    virtual QWidget* Widget() = 0;
    /// Runs command `id`; false when the view does not handle it.
    virtual bool OnCommand(int id) = 0;
    /// Whether the view handles command `id` and it can run now.
    virtual bool IsCommandEnabled(int id) const = 0;
    /// Reads the medium of `folder` into the view (the open-drive flow's
    /// last step: set-up, scan, fill), with `checksums` also the checksums
    /// of its files into a file the user chooses. False when nothing was
    /// read; the window is then closed.
    virtual bool OpenMedium(const std::string& folder, bool checksums) = 0;
    /// Shows the inventory `saved` read back from a material export (the
    /// "Inventar öffnen" flow's last step: set-up, fill). False when nothing
    /// is shown; the window is then closed.
    virtual bool OpenInventory(SavedInventory saved) = 0;
    /// The document's title; empty while it has none.
    virtual std::string Title() const = 0;
    /// Called with the new title when it changes.
    virtual void SetTitleListener(std::function<void(const std::string&)> listener) = 0;
};

/// Makes the view of a new document window.
using DocumentViewFactory = std::function<std::unique_ptr<DocumentView>()>;

class FileDialogs;

/// The inventory view of the application, with its documents' files in the
/// context's start directory and its print command on `printer` (the
/// application's printer settings, which outlive the view). Its save
/// commands ask through `dialogs` (not owned; null: the view's own dialogs);
/// it tells the user through `notifier`, which outlives it.
std::unique_ptr<DocumentView> MakeInventoryView(const ProgramContext& context, PrinterSettings& printer,
                                                Notifier& notifier, FileDialogs* dialogs = nullptr);

} // namespace orvex::app
