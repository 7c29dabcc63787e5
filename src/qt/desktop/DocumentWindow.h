#pragma once

#include "qt/desktop/DocumentView.h"

#include <QMdiSubWindow>

#include <memory>
#include <string>

namespace orvex::app {

/// One document window: a sub-window of the main window's document area
/// holding one view. Its title is the document's title ("Unbenannt", or the
/// name given with SetUntitledName, until the view names one); a medium
/// without a label is told apart by its folder ("<unbekannt> – Dokumente").
/// Closing it never asks: documents are never marked as changed.
class DocumentWindow : public QMdiSubWindow {
public:
    /// The title of a document that has none yet.
    static constexpr const char* kUntitled = "Unbenannt";
    /// Between the missing label and the folder's name in a title.
    static constexpr const char* kFolderSeparator = " – ";

    explicit DocumentWindow(std::unique_ptr<DocumentView> view, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    DocumentView& View() { return *view_; }
    const DocumentView& View() const { return *view_; }

    /// The folder the view reads (or the material export it shows); its
    /// name completes the title of a medium without a label.
    void SetFolder(const std::string& folder);
    /// The title while the view names none (Ctrl+N windows are numbered).
    void SetUntitledName(const QString& name);
    const QString& UntitledName() const { return untitled_; }

    /// The title shown for a document titled `title` that was read from
    /// `folder` (empty: none): `title`, except that the volume title of a
    /// medium without a label is followed by the folder's name.
    static QString TitleFor(const std::string& title, const std::string& folder);

private:
    void UpdateTitle();

    std::unique_ptr<DocumentView> view_;
    std::string title_; // as the view gave it
    std::string folder_;
    QString untitled_;
};

} // namespace orvex::app
