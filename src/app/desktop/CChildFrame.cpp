#include "app/desktop/CChildFrame.h"

namespace orvex::app {

CChildFrame::CChildFrame(std::unique_ptr<DocumentView> view, QWidget* parent)
    : QMdiSubWindow(parent), view_(std::move(view))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_->Widget());
    SetDocumentTitle(view_->Title());
    view_->SetTitleListener([this](const std::string& title) { SetDocumentTitle(title); });
}

CChildFrame::~CChildFrame()
{
    // The view widget goes with the sub-window; the listener must not call
    // back into a window that is being destroyed.
    view_->SetTitleListener(nullptr);
}

void CChildFrame::SetDocumentTitle(const std::string& title)
{
    setWindowTitle(title.empty() ? QString::fromUtf8(kUntitled) : QString::fromStdString(title));
}

} // namespace orvex::app
