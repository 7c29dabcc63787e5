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
class QTreeWidgetItem;

namespace orvex {

class Notifier;
class SortableList;

/// "Geheimhaltungsgrad setzen": lists the files of an inventory with check
/// boxes (all ticked at first), sets a chosen classification level on every
/// ticked file at once ("Setzen") and edits the remark of one file.
///
/// The dialog edits the rows it is given directly: a level or remark is in
/// the rows as soon as it is set, whether the dialog then ends with "OK" or
/// "Abbrechen". Each list item carries the index of its row, so sorting the
/// list never changes which row an item stands for.
///
/// Questions and hints go through the current notifier.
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
    /// "Alle markieren" / "Alle entmarkieren": ticks or clears every item.
    void MarkAll(bool marked);
    /// "Bemerkung bearbeiten...": the remark of the list's selected item
    /// (the one selected last); nothing without one.
    void OnEditRemark();
    /// The context menu of the file list: "Alle markieren", "Alle
    /// entmarkieren", a separator, "Bemerkung bearbeiten...". Each action
    /// carries its command id as data.
    std::unique_ptr<QMenu> CreateContextMenu();

    /// The level box (id 1001), the file list (1003) and the buttons.
    QComboBox& LevelBox() const { return *levelBox_; }
    SortableList& FileList() const { return *list_; }
    QPushButton& SetButton() const { return *setButton_; }
    QToolButton& RemarkButton() const { return *remarkButton_; }

    void SetRemarkEditor(RemarkEditor editor) { remarkEditor_ = std::move(editor); }

    /// "Abbrechen" (and Esc, and closing the window): every level and
    /// remark the dialog changed goes back to what it was, so that the
    /// rows, the list, the saves and the printout keep agreeing.
    void reject() override;

    /// Icon 135 of the remark button, drawn by the program.
    static QIcon RemarkIcon();

protected:
    /// Enter in the level box means "Setzen", not "OK".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Between two beats of the wait while the file list is filled.
    static constexpr std::size_t kRowsPerBeat = 2000;

    void FillFileList();
    InventoryRow* RowOf(const QTreeWidgetItem& item) const;
    /// Keeps the level and remark of `row` as they were before the
    /// dialog's first change to it.
    void RememberRow(const InventoryRow& row);

    std::vector<InventoryRow>& rows_;
    Notifier& notifier_;
    /// Level and remark of every row the dialog changed, as they were.
    std::map<std::size_t, std::pair<std::string, std::string>> before_;
    QComboBox* levelBox_ = nullptr;
    QPushButton* setButton_ = nullptr;
    SortableList* list_ = nullptr;
    QToolButton* remarkButton_ = nullptr;
    RemarkEditor remarkEditor_;
};

} // namespace orvex
