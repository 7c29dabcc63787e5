#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace orvex {

class HFElement;
class ScriptList;

/// The in-place editor of the page view: a multi-line edit control over a
/// list cell or a header or footer element. Enter confirms the text (the
/// confirm handler, the view's closing of the editor); Shift+Enter and
/// Ctrl+Enter insert a line break. Every change of its text goes into the
/// document at once, and a cell's also to the cell listener, whose owner
/// keeps the record the list shows. Its background is light blue,
/// RGB(230, 230, 255).
///
/// Losing the focus hides it; Close hides it and ends the editing. The view
/// paginates the document again after closing.
class ListCellEdit : public QPlainTextEdit {
public:
    explicit ListCellEdit(QWidget* parent);

    /// Edits the cell shown at display position `position` in `row` within
    /// `rect` (client pixels of the parent); the height is raised to fit
    /// one line of text.
    void OpenCell(ScriptList& document, int position, int row, const QRect& rect);
    /// Edits the text of `element` within `rect`, at least 16 pixels high.
    void OpenElement(ScriptList& document, HFElement& element, const QRect& rect);
    /// Hides the editor and ends the editing; false when nothing was being
    /// edited.
    bool Close();

    /// Whether a cell or element is being edited (also while hidden by a
    /// loss of focus, until closed).
    bool IsActive() const { return active_; }
    /// The cell being edited: display position and row (-1 for none).
    int Position() const { return position_; }
    int Row() const { return row_; }
    const HFElement* Element() const { return element_; }

    /// Called with list row, column index and the cell's new text after
    /// each change of an edited cell's text (not of an element's).
    using CellListener = std::function<void(int row, int column, const std::string& text)>;
    void SetCellListener(CellListener listener) { cellListener_ = std::move(listener); }
    /// Called when Enter confirms the text; without one Enter only hides
    /// the editor.
    void SetConfirmHandler(std::function<void()> confirm) { confirm_ = std::move(confirm); }

    /// Height of one line of text in the editor's font plus 4 pixels.
    int MinimumCellHeight() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(const QRect& rect, const QString& text);
    void TextChanged();

    ScriptList* document_ = nullptr;
    HFElement* element_ = nullptr;
    int position_ = -1;
    int row_ = -1;
    bool active_ = false;
    bool loading_ = false;
    CellListener cellListener_;
    std::function<void()> confirm_;
};

} // namespace orvex
