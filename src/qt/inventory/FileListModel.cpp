/*
 * Presents the inventory's rows as a sortable table with a tick per file, without ever moving the
 * rows themselves. A view asks by position; order_ turns that into a record, and the record is the
 * index into both rows_ and checked_. Sorting takes two steps: OrderBy works out a new sequence of
 * records and changes nothing, then SetOrder puts it in force and rebuilds position_ as its
 * inverse. Changes to a record go the other way, through position_, to find the cells that the
 * view must redraw.
 */
#include "qt/inventory/FileListModel.h"

#include "inventory/InventoryFormat.h"
#include "inventory/ListSortCompare.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <numeric>
#include <optional>

namespace orvex {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Serves the text columns only: kSize and kDate would fall through to the name, so data and
// OrderBy deal with those two before they call it.
const std::string& TextOf(const InventoryRow& row, int column)
{
    switch (column) {
    case FileListModel::kPath:
        return row.path;
    case FileListModel::kLevel:
        return row.classification;
    case FileListModel::kRemark:
        return row.remark;
    default:
        return row.name;
    }
}

/// The first 16 bytes of a text with A to Z folded to lower case, in an
/// order that agrees with ListSortCompare::CompareText: a text that is
/// shorter is padded with zero bytes, which rank below every other byte, so
/// two keys that differ order their texts; equal keys leave it to the
/// whole texts.
struct TextKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // Each byte is pushed in from the right, so the first one ends up in the top byte of `high`
    // and comparing the numbers compares the bytes from left to right. "Ab" gives
    // 0x6162000000000000 in `high` and 0 in `low`.
    static TextKey Of(std::string_view text)
    {
        TextKey key;
        for (std::size_t i = 0; i < 16; ++i) {
            // Without the cast a byte from 0x80 up, as in a UTF-8 umlaut, could turn negative and
            // overwrite the bytes already in the word.
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            const std::uint64_t folded = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
            std::uint64_t& word = i < 8 ? key.high : key.low;
            word = (word << 8) | folded;
        }
        return key;
    }
    bool operator==(const TextKey&) const = default;
    bool operator<(const TextKey& other) const
    {
        return high != other.high ? high < other.high : low < other.low;
    }
};

} // namespace

// Rows start in the inventory's own order, so both mappings are the identity. The three vectors
// get their length here and keep it, hence the number of rows must not change while the model is
// in use.
FileListModel::FileListModel(std::vector<InventoryRow>& rows, QObject* parent)
    : SortableRows(parent), rows_(rows), checked_(rows.size(), 1), order_(rows.size()), position_(rows.size())
{
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::iota(position_.begin(), position_.end(), 0);
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(order_.size()))
        return {};
    const std::size_t record = RecordAt(index.row());
    const InventoryRow& row = rows_[record];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kSize:
            return Q(row.sizeText);
        case kDate:
            return Q(row.dateText);
        case kName:
            return Q(row.name + row.fileType);
        default:
            return Q(TextOf(row, index.column()));
        }
    case Qt::ToolTipRole:
        // The cell may be narrower than its text.
        if (index.column() == kPath || index.column() == kRemark)
            return Q(TextOf(row, index.column()));
        return {};
    case Qt::CheckStateRole:
        if (index.column() == kName)
            return checked_[record] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == kSize ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kName || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked ticks the file; a partial state counts as cleared.
    SetChecked(RecordAt(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == kName)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == kSize ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    // The headings stand in the order of the Column enum, which indexes them.
    static const char* const headings[kColumnCount] = {"Name", "Pfad", "Größe", "Datum", "GGrad", "Bemerkung"};
    return section >= 0 && section < kColumnCount ? QString::fromUtf8(headings[section]) : QVariant();
}

// Starts from the order now shown, not from the inventory's: with a stable sort, rows that tie
// keep their places, so sorting by name and then by size leaves files of equal size in name order.
// An unknown column gives back the present order.
std::vector<std::size_t> FileListModel::OrderBy(int column, bool ascending) const
{
    std::vector<std::size_t> order = order_;
    if (column < 0 || column >= kColumnCount)
        return order;
    // Keys are worked out once per record, not once per comparison.
    auto sortBy = [&](const auto& before) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // Descending swaps the arguments instead of reversing the result, so ties keep their
            // order both ways. With sizes 5, 5, 7 for records 0, 1, 2, ascending gives 0, 1, 2 and
            // descending 2, 0, 1.
            return ascending ? before(a, b) : before(b, a);
        });
    };
    if (column == kSize) {
        // Keys are indexed by record, because the elements being sorted are record numbers.
        std::vector<double> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            keys[i] = SizeOrderValue(rows_[i]);
        sortBy([&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    } else if (column == kDate) {
        // A text that is no date ranks before every date, as the list has
        // always sorted it: first in ascending order, last in descending.
        std::vector<std::optional<double>> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            keys[i] = ListSortCompare::ParseGermanDate(rows_[i].dateText);
        // An empty optional compares less than one with a value, which gives texts without a date
        // their rank.
        sortBy([&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    } else {
        // Texts: the first bytes of each, folded as CompareText folds them,
        // decide most comparisons from one array; only texts that begin
        // alike are compared whole.
        std::vector<TextKey> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            keys[i] = TextKey::Of(TextOf(rows_[i], column));
        // Files of the same name are ordered by their type, which the name column shows appended
        // to the name.
        const auto whole = [&](std::size_t a, std::size_t b) {
            const int byText = ListSortCompare::CompareText(TextOf(rows_[a], column), TextOf(rows_[b], column));
            if (byText != 0 || column != kName)
                return byText < 0;
            return ListSortCompare::CompareText(rows_[a].fileType, rows_[b].fileType) < 0;
        };
        sortBy([&](std::size_t a, std::size_t b) {
            // "Protokoll 2023-01" and "protokoll 2023-02" share their first 16 folded bytes, so
            // their keys are equal and the whole texts decide.
            if (keys[a] != keys[b])
                return keys[a] < keys[b];
            return whole(a, b);
        });
    }
    return order;
}

// Expects a permutation of all records, as OrderBy returns it; an order of another length is
// ignored. {2, 0, 1} makes position_ {1, 2, 0}: record 2 is shown first, record 0 second. Both
// vectors change inside the reset, so a view does not read one without the other. The reset also
// drops a view's selection, which SortableList::SortColumn therefore saves and restores.
void FileListModel::SetOrder(std::vector<std::size_t> order)
{
    if (order.size() != order_.size())
        return;
    beginResetModel();
    order_ = std::move(order);
    for (std::size_t position = 0; position < order_.size(); ++position)
        position_[order_[position]] = static_cast<int>(position);
    endResetModel();
}

void FileListModel::SetChecked(std::size_t record, bool checked)
{
    // A tick that already has the wanted state sends no signal.
    if (record >= checked_.size() || (checked_[record] != 0) == checked)
        return;
    checked_[record] = checked ? 1 : 0;
    const QModelIndex cell = index(PositionOf(record), kName);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void FileListModel::SetAllChecked(bool checked)
{
    std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
    // An empty list has no first and last cell to report.
    if (!rows_.empty())
        emit dataChanged(index(0, kName), index(rowCount() - 1, kName), {Qt::CheckStateRole});
}

std::vector<std::size_t> FileListModel::CheckedRecords() const
{
    std::vector<std::size_t> records;
    for (std::size_t i = 0; i < checked_.size(); ++i)
        if (checked_[i])
            records.push_back(i);
    return records;
}

// Only redraws: a row whose level or remark changed stays where it is, even if the list is sorted
// by that column, until the next sort.
void FileListModel::RowsChanged()
{
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

void FileListModel::RecordChanged(std::size_t record)
{
    const int position = PositionOf(record);
    emit dataChanged(index(position, 0), index(position, kColumnCount - 1));
}

} // namespace orvex
