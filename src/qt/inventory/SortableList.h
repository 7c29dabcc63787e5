#pragma once

#include "inventory/ListSortCompare.h"

#include <QImage>
#include <QTreeWidget>

#include <vector>

class QHeaderView;

namespace orvex {

/// A list in report mode whose column headers sort it when clicked: each
/// column has a sort type (text, integer, decimal number, date; a new column
/// sorts as text), a click on the sorted column's header turns the order
/// round, a click on another header sorts that column ascending, and the
/// sorted column's header shows an arrow at its right side pointing up
/// (ascending) or down (descending).
///
/// Every item carries a data word (for example the index of the record it
/// shows) that the sort keeps with it. Sorting is stable: items that rank
/// alike keep their order.
class SortableList : public QTreeWidget {
public:
    explicit SortableList(QWidget* parent = nullptr);

    /// Inserts a column before `index` (an index beyond the columns appends)
    /// with its heading, alignment and width in pixels; the texts of the
    /// columns from `index` on move one column to the right. Returns the new
    /// column's index; its sort type is text.
    int InsertColumn(int index, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft, int width = 100);
    /// Sets how `column` sorts; ignored for a column that does not exist.
    void SetColumnSortType(int column, ListSortType type);
    ListSortType ColumnSortType(int column) const;

    /// Switches check boxes (in the first column) on or off for items added
    /// later.
    void SetCheckBoxes(bool on) { checkBoxes_ = on; }
    /// Appends an item with the texts of its columns (in each column's
    /// alignment) and its data word; with check boxes it starts `checked`.
    QTreeWidgetItem* AddItem(const QStringList& texts, qint64 data, bool checked = false);
    static qint64 ItemData(const QTreeWidgetItem& item);
    static bool IsChecked(const QTreeWidgetItem& item);
    static void SetChecked(QTreeWidgetItem& item, bool checked);
    /// The item shown at `position` (0 at the top).
    QTreeWidgetItem* ItemAt(int position) const { return topLevelItem(position); }
    int ItemCount() const { return topLevelItemCount(); }

    /// What a click on the header of `column` does: the direction by the
    /// sort state, then the sort.
    void OnHeaderClicked(int column);
    /// Sorts by `column` in the given direction and records both.
    void SortColumn(int column, bool ascending);
    /// The sorted column, -1 before the first sort.
    int SortedColumn() const { return state_.column; }
    bool SortedAscending() const { return state_.ascending; }

    /// The 16 × 16 arrow a sorted header shows: a black triangle pointing up
    /// for ascending, down for descending, on a transparent ground.
    static QImage ArrowImage(bool ascending);

private:
    class SortHeader;

    std::vector<ListSortType> sortTypes_;
    std::vector<Qt::Alignment> alignments_;
    ListSortState state_;
    bool checkBoxes_ = false;
};

} // namespace orvex
