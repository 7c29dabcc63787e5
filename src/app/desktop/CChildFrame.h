#pragma once

#include "app/desktop/DocumentView.h"

#include <QMdiSubWindow>

#include <memory>

namespace orvex::app {

/// One document window: a sub-window of the main frame's document area
/// holding one view. Its title is the document's title ("Unbenannt" until
/// the view names one). Closing it never asks: documents are never marked
/// as changed.
class CChildFrame : public QMdiSubWindow {
public:
    /// The title of a document that has none yet.
    static constexpr const char* kUntitled = "Unbenannt";

    explicit CChildFrame(std::unique_ptr<DocumentView> view, QWidget* parent = nullptr);
    ~CChildFrame() override;

    DocumentView& View() { return *view_; }
    const DocumentView& View() const { return *view_; }

private:
    void SetDocumentTitle(const std::string& title);

    std::unique_ptr<DocumentView> view_;
};

} // namespace orvex::app
