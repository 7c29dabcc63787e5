#include "qt/desktop/DocumentWindow.h"

#include "inventory/MediumScan.h"

#include <filesystem>

namespace orvex::app {

DocumentWindow::DocumentWindow(std::unique_ptr<DocumentView> view, QWidget* parent)
    : QMdiSubWindow(parent), view_(std::move(view)), untitled_(QString::fromUtf8(kUntitled))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_->Widget());
    title_ = view_->Title();
    UpdateTitle();
    view_->SetTitleListener([this](const std::string& title) {
        title_ = title;
        UpdateTitle();
    });
}

DocumentWindow::~DocumentWindow()
{
    // The view widget goes with the sub-window; the listener must not call
    // back into a window that is being destroyed.
    view_->SetTitleListener(nullptr);
}

void DocumentWindow::SetFolder(const std::string& folder)
{
    folder_ = folder;
    UpdateTitle();
}

void DocumentWindow::SetUntitledName(const QString& name)
{
    untitled_ = name;
    UpdateTitle();
}

QString DocumentWindow::TitleFor(const std::string& title, const std::string& folder)
{
    QString text = QString::fromStdString(title);
    // The record keeps "<unbekannt>"; only what the user reads on the tab
    // and the caption names the folder, so that two sticks without a label
    // can be told apart.
    if (title != MediumScan::UnknownVolume || folder.empty())
        return text;
    std::string name = std::filesystem::path(folder).lexically_normal().filename().string();
    if (name.empty()) // "/" or a path ending in "/"
        name = std::filesystem::path(folder).lexically_normal().parent_path().filename().string();
    if (name.empty())
        name = folder;
    return text + QString::fromUtf8(kFolderSeparator) + QString::fromStdString(name);
}

void DocumentWindow::UpdateTitle()
{
    setWindowTitle(title_.empty() ? untitled_ : TitleFor(title_, folder_));
}

} // namespace orvex::app
