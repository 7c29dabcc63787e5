#pragma once

#include "inventory/InventoryRow.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace orvex {

class FileListModel;
class Notifier;
class SortableList;

/// "Geheimhaltungsgrad setzen": lists the files of an inventory with check
/// boxes (all ticked at first), sets a chosen classification level on every
/// ticked file at once ("Setzen") and edits the remark of one file.
///
/// The dialog edits the rows it is given directly: a level or remark is in
/// the rows as soon as it is set, whether the dialog then ends with "OK" or
/// "Abbrechen". The list is a view over the rows (FileListModel): opening,
/// sorting, ticking and setting cost no widget per file, so they stay
/// quick on 300 000 files. The dialog can be resized; the size it had last
/// is the size the next one opens with (RememberedSize).
///
/// Questions and hints go through the notifier it is given.
class ClassificationDialog : public QDialog {
public:
    // Ids of the context menu's commands.
    static constexpr int kIdMarkAll = 32788;
    static constexpr int kIdUnmarkAll = 32789;
    static constexpr int kIdEditRemark = 32790;

    /// The suggestions of the level box, in the order they are added.
    static const std::vector<std::string>& LevelSuggestions();

    /// Edits a remark; none for "Abbrechen". The default runs RemarkDialog.
    using RemarkEditor = std::function<std::optional<std::string>(QWidget* parent, const std::string& remark)>;

    /// `rows` (not owned) must outlive the dialog.
    /// The dialog's hint and question go to `notifier`.
    ClassificationDialog(std::vector<InventoryRow>& rows, Notifier& notifier, QWidget* parent = nullptr);
    ~ClassificationDialog() override;

    /// "Setzen": the level from the box onto every ticked file, after the
    /// user confirmed it. Empty level: a hint, the focus goes to the box.
    void OnSetLevel();
    /// "Alle markieren" / "Alle entmarkieren": ticks or clears every file.
    void MarkAll(bool marked);
    /// "Bemerkung bearbeiten...": the remark of the list's current row, as
    /// long as it is selected (the one selected last); nothing without one.
    void OnEditRemark();
    /// The context menu of the file list: "Alle markieren", "Alle
    /// entmarkieren", a separator, "Bemerkung bearbeiten...". Each action
    /// carries its command id as data.
    std::unique_ptr<QMenu> CreateContextMenu();

    /// The level box (id 1001), the file list (1003) and the buttons.
    QComboBox& LevelBox() const { return *levelBox_; }
    SortableList& FileList() const { return *list_; }
    FileListModel& Files() const { return *files_; }
    QPushButton& SetButton() const { return *setButton_; }
    QToolButton& RemarkButton() const { return *remarkButton_; }

    /// Whether a level or remark differs from what it was when the dialog
    /// opened.
    bool Changed() const;

    void SetRemarkEditor(RemarkEditor editor) { remarkEditor_ = std::move(editor); }

    /// "Abbrechen" (and Esc, and closing the window): every level and
    /// remark the dialog changed goes back to what it was, so that the
    /// rows, the list, the saves and the printout keep agreeing.
    void reject() override;

    /// Icon 135 of the remark button, drawn by the program.
    static QIcon RemarkIcon();

    /// The size a new dialog opens with: the size the last one closed with
    /// (an invalid size until then, which means the template's size).
    static QSize& RememberedSize();
    /// The dialog's size as it opens when nothing is remembered.
    QSize DefaultSize() const;

    void done(int result) override;

protected:
    /// Enter in the level box means "Setzen", not "OK".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Keeps the level and remark of `record` as they were before the
    /// dialog's first change to it.
    void RememberRow(std::size_t record);

    std::vector<InventoryRow>& rows_;
    Notifier& notifier_;
    /// Level and remark of every row the dialog changed, as they were.
    std::map<std::size_t, std::pair<std::string, std::string>> before_;
    QComboBox* levelBox_ = nullptr;
    QPushButton* setButton_ = nullptr;
    SortableList* list_ = nullptr;
    FileListModel* files_ = nullptr;
    QToolButton* remarkButton_ = nullptr;
    RemarkEditor remarkEditor_;
};

} // namespace orvex
