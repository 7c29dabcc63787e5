#pragma once

#include "inventory/InventoryRow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

/// What the user sees while work runs beside the window: a wait that may
/// become a progress dialog. Beat() is the waiting thread's turn; it gives
/// false once the user chose "Abbrechen".
class WorkWait {
public:
    virtual ~WorkWait() = default;

    virtual bool Beat() = 0;
    /// The text from now on.
    virtual void SetText(const std::string& text) = 0;
    /// The wait goes on with other work: its text, and whether it can be
    /// cancelled, from now on.
    virtual void GoOn(const std::string& text, bool cancellable) = 0;
};

/// What the classification dialog leaves behind.
struct ClassificationAnswer {
    /// "OK": the list is filled again with the rows as the dialog left them.
    bool accepted = false;
    /// "OK" after a level or remark was changed: the inventory differs from
    /// what was last saved.
    bool changed = false;
    /// What the dialog leaves to be cleared away (may be empty); the refill
    /// runs it on its own thread, where it costs the window nothing.
    std::function<void()> disposeBeside;
};

/// What a comparison of the medium with its record found, for the window
/// that shows it.
struct ComparisonReport {
    std::string report;  ///< the whole text, as InventoryComparison::Report gives it
    std::string summary; ///< its summary line
    bool same = false;   ///< nothing differs and every folder was read
};

/// Every question, file choice, message and dialog the flows of an inventory
/// (InventoryController) put to the user. The desktop answers through its
/// dialogs and message boxes; tests answer from a script.
class InventoryDialogs {
public:
    virtual ~InventoryDialogs() = default;

    // Questions and messages -------------------------------------------------

    /// A Yes/No question with No as the default; true means Yes.
    virtual bool Ask(const std::string& question) = 0;
    /// A hint for the user.
    virtual void Inform(const std::string& message) = 0;

    /// The answers to the question whether changes are to be saved.
    enum class SaveChoice { Save, Discard, Cancel };
    /// "Speichern" / "Verwerfen" / "Abbrechen", with "Speichern" the
    /// default; closing the question is "Abbrechen".
    virtual SaveChoice AskSaveChanges(const std::string& question) = 0;

    // Files ------------------------------------------------------------------

    /// "Speichern...": the file the inventory goes to; none for cancel.
    virtual std::optional<std::string> ChooseSaveTarget() = 0;
    /// "Listenlayout speichern unter...": the file the layout goes to; none
    /// for cancel.
    virtual std::optional<std::string> ChooseLayoutTarget() = 0;
    /// The checksum file after a scan with checksums, `proposedName`
    /// proposed; none when the user closed the dialog without a name.
    virtual std::optional<std::string> ChooseChecksumTarget(const std::string& proposedName) = 0;
    /// The material export the medium is compared with; empty for cancel.
    virtual std::string ChooseComparedInventory() = 0;
    /// The checksum file of that comparison; empty for cancel.
    virtual std::string ChooseChecksumFile() = 0;

    // Dialogs of their own -----------------------------------------------------

    /// "Geheimhaltungsgrad...": the classification dialog on `rows`, which
    /// it edits in place (and puts back on "Abbrechen").
    virtual ClassificationAnswer EditClassification(std::vector<InventoryRow>& rows) = 0;
    /// The differences of a comparison, in a window of their own beside the
    /// inventory's.
    virtual void ShowDifferences(const ComparisonReport& report) = 0;
    /// "Drucken...": the print dialog, then the chosen pages of the list.
    virtual void Print() = 0;
    /// A wait with `title` and `text` while work runs beside the window; it
    /// ends when the object goes.
    virtual std::unique_ptr<WorkWait> Wait(const std::string& title, const std::string& text, bool cancellable) = 0;
};

} // namespace orvex
