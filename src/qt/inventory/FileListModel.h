#pragma once

#include "inventory/InventoryRow.h"
#include "qt/inventory/SortableList.h"

#include <cstddef>
#include <vector>

namespace orvex {

/// The files of the classification dialog as a table over the inventory's
/// rows, which it reads where they are (nothing is copied per file): the
/// name with a check box, the path, the size, the date, the level and the
/// remark. Each column sorts by its real value: the size by the bytes, the
/// date by the calendar, the texts case-insensitively.
///
/// A position is where a row is shown, a record the index of the row in
/// the inventory; the ticks belong to the records.
class FileListModel : public SortableRows {
public:
    enum Column { kName = 0, kPath = 1, kSize = 2, kDate = 3, kLevel = 4, kRemark = 5, kColumnCount = 6 };

    /// `rows` (not owned) must outlive the model; every file starts ticked.
    explicit FileListModel(std::vector<InventoryRow>& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    std::vector<std::size_t> OrderBy(int column, bool ascending) const override;
    void SetOrder(std::vector<std::size_t> order) override;
    std::size_t RecordAt(int position) const override { return order_[static_cast<std::size_t>(position)]; }
    int PositionOf(std::size_t record) const override { return position_[record]; }

    bool IsChecked(std::size_t record) const { return checked_[record] != 0; }
    void SetChecked(std::size_t record, bool checked);
    /// Ticks or clears every file with one change of the view.
    void SetAllChecked(bool checked);
    /// The records of every ticked file, in the inventory's order.
    std::vector<std::size_t> CheckedRecords() const;

    /// The rows' levels or remarks changed: the view shows them anew.
    void RowsChanged();
    /// The row of `record` changed.
    void RecordChanged(std::size_t record);

    InventoryRow& Row(std::size_t record) const { return rows_[record]; }

private:
    std::vector<InventoryRow>& rows_;
    std::vector<char> checked_;
    /// order_[position] is the record shown there, position_ the inverse.
    std::vector<std::size_t> order_;
    std::vector<int> position_;
};

} // namespace orvex
