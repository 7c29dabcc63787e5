#include "qt/desktop/DocumentView.h"

#include "qt/desktop/FileDialogs.h"
#include "qt/inventory/CDifferencesWindow.h"
#include "qt/inventory/COrvex_TallimarView.h"

namespace orvex::app {

namespace {

/// The inventory view in a document window. Its print command runs the
/// print job on the application's printer settings.
class InventoryDocumentView : public DocumentView {
public:
    InventoryDocumentView(const std::string& startDirectory, Notifier& notifier, FileDialogs* dialogs)
        : view_(new COrvex_TallimarView(startDirectory, notifier))
    {
        if (!dialogs)
            return;
        // The application's dialogs remember the last folder across every
        // window.
        view_->SetSaveTargetChooser([dialogs](QWidget* parent) {
            return dialogs->ChooseSaveTarget(parent, {QString::fromUtf8(COrvex_TallimarView::kExcelFilter),
                                                      QString::fromUtf8(COrvex_TallimarView::kXlsxFilter),
                                                      QString::fromUtf8(COrvex_TallimarView::kMaterialFilter)});
        });
        view_->SetSaveFileChooser([dialogs](QWidget* parent, const std::string& current) {
            return dialogs->ChooseLayoutTarget(parent, current, QString::fromUtf8(CScriptListView::kLayoutFilter),
                                               QString::fromLatin1(CScriptListView::kLayoutExtension));
        });
        view_->SetCompareSourcesChooser(COrvex_TallimarView::MakeCompareSourcesChooser(
            [dialogs](QWidget* parent) {
                return dialogs->ChooseInventory(parent, QStringLiteral("Inventar zum Vergleich wählen"));
            },
            [dialogs](QWidget* parent) { return dialogs->ChooseChecksumFile(parent); }, notifier));
        view_->SetDifferencesShower([dialogs](CDifferencesWindow* window) {
            window->SetTextTargetChooser([dialogs](QWidget* parent) { return dialogs->ChooseTextTarget(parent); });
            window->show();
        });
        view_->SetChecksumTargetChooser([dialogs](QWidget* parent, const std::string& proposedName) {
            return dialogs->ChooseChecksumTarget(parent, proposedName,
                                                 QString::fromUtf8(COrvex_TallimarView::kChecksumFilter));
        });
    }
    QWidget* Widget() override { return view_; }
    bool OnCommand(int id) override { return view_->OnCommand(id); }
    bool IsCommandEnabled(int id) const override { return view_->IsCommandEnabled(id); }
    bool OpenMedium(const std::string& folder, bool checksums) override
    {
        return view_->OpenFolder(folder, checksums) == COrvex_TallimarView::OpenResult::Opened;
    }
    bool OpenInventory(SavedInventory saved) override
    {
        view_->OpenInventory(std::move(saved));
        return true;
    }
    std::string Title() const override { return view_->WindowTitle(); }
    void SetTitleListener(std::function<void(const std::string&)> listener) override
    {
        view_->SetTitleListener(std::move(listener));
    }

private:
    COrvex_TallimarView* view_; // owned by the document window
};

} // namespace

std::unique_ptr<DocumentView> MakeInventoryView(const std::string& startDirectory, Notifier& notifier,
                                                FileDialogs* dialogs)
{
    return std::make_unique<InventoryDocumentView>(startDirectory, notifier, dialogs);
}

} // namespace orvex::app
