#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QTableView>

#include <cstddef>
#include <vector>

namespace orvex {

/// The rows of a SortableList: a table model that orders its rows itself
/// and tells which record stands at which position, so that the list can
/// keep its selection across a sort.
class SortableRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    /// The records in the order of `column`, stably (rows that rank alike
    /// keep the order they are shown in). Reads the rows and changes
    /// nothing, so it may run on another thread while the view paints.
    virtual std::vector<std::size_t> OrderBy(int column, bool ascending) const = 0;
    /// Shows the records in `order` (one of OrderBy), within a model reset.
    virtual void SetOrder(std::vector<std::size_t> order) = 0;
    /// The record shown at `position` (0 at the top).
    virtual std::size_t RecordAt(int position) const = 0;
    /// The position of `record`.
    virtual int PositionOf(std::size_t record) const = 0;
};

/// A table in report mode whose column headers sort it when clicked: a
/// click on the sorted column's header turns the order round, a click on
/// another header sorts that column ascending, and the sorted column's
/// header shows an arrow at its right side pointing up (ascending) or down
/// (descending).
///
/// A sort keeps the selected records selected and the current record
/// current, however many there are: the selection is put back as ranges of
/// neighbouring positions, not row by row. The order is worked out on a
/// thread of its own under the wait cursor (and a progress dialog once it
/// lasts), so the windows keep being painted while a long list sorts.
class SortableList : public QTableView {
public:
    explicit SortableList(QWidget* parent = nullptr);

    /// The rows to show (not owned; must outlive the list or be replaced).
    void SetRows(SortableRows* rows);
    SortableRows* Rows() const { return rows_; }

    /// What a click on the header of `column` does: the direction by the
    /// sort state, then the sort.
    void OnHeaderClicked(int column);
    /// Sorts by `column` in the given direction and records both.
    void SortColumn(int column, bool ascending);
    /// The sorted column, -1 before the first sort.
    int SortedColumn() const { return column_; }
    bool SortedAscending() const { return ascending_; }

    /// The record of the current row, -1 without one.
    long long CurrentRecord() const;
    /// Selects the row of `record` alone and makes it current.
    void SelectRecord(std::size_t record);

    /// The 16 × 16 arrow a sorted header shows: a black triangle pointing up
    /// for ascending, down for descending, on a transparent ground.
    static QImage ArrowImage(bool ascending);

private:
    class SortHeader;

    SortableRows* rows_ = nullptr;
    int column_ = -1;
    bool ascending_ = true;
};

} // namespace orvex
