#include "app/desktop/DocumentView.h"

#include "inventory/qt/COrvex_TallimarView.h"

namespace orvex::app {

namespace {

/// The inventory view in a document window. Its print command runs the
/// print job on the application's printer settings.
class InventoryDocumentView : public DocumentView {
public:
    explicit InventoryDocumentView(const std::string& startDirectory)
        : view_(new COrvex_TallimarView(startDirectory))
    {
    }
    QWidget* Widget() override { return view_; }
    bool OnCommand(int id) override { return view_->OnCommand(id); }
    bool IsCommandEnabled(int id) const override { return view_->IsCommandEnabled(id); }
    bool OpenMedium(const std::string& folder) override
    {
        return view_->OpenFolder(folder) == COrvex_TallimarView::OpenResult::Opened;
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

std::unique_ptr<DocumentView> MakeInventoryView(const std::string& startDirectory)
{
    return std::make_unique<InventoryDocumentView>(startDirectory);
}

} // namespace orvex::app
