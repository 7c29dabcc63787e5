/*
 * Shows a SortableRows model as a table that sorts when a heading is clicked and keeps the user's
 * selection through the sort. A click goes through OnHeaderClicked, which settles column and
 * direction, to SortColumn, which has the model work out the order while a progress window is up
 * and then applies it. Positions lose their meaning in that step, so whatever has to survive it is
 * held as record numbers. The header paints its arrow from the list's sorted column and direction,
 * so it has to be repainted after they change.
 */
#include "qt/inventory/SortableList.h"

#include "inventory/ListSortCompare.h"
#include "platform/BackgroundWork.h"
#include "qt/inventory/WorkProgress.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

QImage Triangle(const QPoint (&corners)[4])
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(corners, 4);
    return image;
}

} // namespace

/// The header of the list: Qt's own sort indicator stays off, and the sorted
/// column's section gets the arrow image at its right edge.
class SortableList::SortHeader : public QHeaderView {
public:
    explicit SortHeader(SortableList& list) : QHeaderView(Qt::Horizontal, &list), list_(list)
    {
        // A header made by hand is not clickable by default, and without this sectionClicked would
        // not be sent and no click would sort.
        setSectionsClickable(true);
        setSortIndicatorShown(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The arrow takes 16 pixels and a margin of 4 on either side, 24 in all; a narrower
        // section has no room for it and is painted without.
        if (logicalIndex != list_.SortedColumn() || rect.width() < 24) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // The sorted section: its background over the whole section, its
        // heading beside the arrow so that a right-aligned heading is not
        // covered by it.
        static const QImage up = ArrowImage(true);
        static const QImage down = ArrowImage(false);
        const QImage& arrow = list_.SortedAscending() ? up : down;
        constexpr int kArrowMargin = 4;
        painter->save();
        QStyleOptionHeader option;
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        option.rect = rect.adjusted(0, 0, -(arrow.width() + 2 * kArrowMargin), 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
        painter->restore();
        // With a section from x = 100 and 120 wide, right() is 219 and the image starts at 219 - 4
        // - 16 + 1 = 200. It covers 200 to 215 and leaves the 4 pixels of margin free.
        painter->drawImage(
            QPoint(rect.right() - kArrowMargin - arrow.width() + 1, rect.top() + (rect.height() - arrow.height()) / 2),
            arrow);
    }

private:
    SortableList& list_;
};

SortableList::SortableList(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new SortHeader(*this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    // Every row as high as one line of text: the view need not measure
    // 300 000 rows to lay itself out.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No cell opens an editor; a click on a check box still reaches the model's setData through
    // the delegate.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off; the header click sorts by the model's rule.
    setSortingEnabled(false);
    // Connected after SortHeader is installed, since the connection belongs to the header that is
    // in place at this moment.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
}

// The view does not take ownership of the model. A column of -1 means that nothing is sorted yet,
// so no heading carries an arrow.
void SortableList::SetRows(SortableRows* rows)
{
    rows_ = rows;
    setModel(rows);
    column_ = -1;
    ascending_ = true;
}

void SortableList::OnHeaderClicked(int column)
{
    // The click is worked out on a copy; column_ and ascending_ follow in SortColumn once the new
    // order is in force.
    ListSortState next{column_, ascending_};
    next.Click(column);
    SortColumn(next.column, next.ascending);
}

void SortableList::SortColumn(int column, bool ascending)
{
    if (!rows_ || column < 0 || column >= rows_->columnCount())
        return;
    // The selection and the current row are kept by record: the model's
    // reset forgets them, and they come back as ranges of the new
    // positions, each run of neighbours one range.
    std::vector<std::size_t> selected;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int position = range.top(); position <= range.bottom(); ++position)
            selected.push_back(rows_->RecordAt(position));
    // Several ranges may cover the same row, so each record is kept once.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // Read before SetOrder, whose reset makes the current index invalid.
    const long long current = CurrentRecord();

    std::vector<std::size_t> order;
    {
        // The block ends the progress window before the model is reset.
        WorkProgress wait(window(), QStringLiteral("Sortieren"), QStringLiteral("Die Dateiliste wird sortiert ..."),
                          false);
        RunBeside([&] { order = rows_->OrderBy(column, ascending); }, [&] { wait.Beat(); });
    }
    // From here on PositionOf answers for the new order, so the positions below must not be looked
    // up earlier.
    rows_->SetOrder(std::move(order));
    column_ = column;
    ascending_ = ascending;

    std::vector<int> positions;
    positions.reserve(selected.size());
    for (std::size_t record : selected)
        positions.push_back(rows_->PositionOf(record));
    std::sort(positions.begin(), positions.end());
    QItemSelection selection;
    const int lastColumn = rows_->columnCount() - 1;
    // Positions 3, 4, 5 and 9 become two ranges, 3 to 5 and 9 alone. This keeps the selection
    // small when many neighbouring rows are selected.
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t end = i + 1;
        while (end < positions.size() && positions[end] == positions[end - 1] + 1)
            ++end;
        selection.append(
            QItemSelectionRange(rows_->index(positions[i], 0), rows_->index(positions[end - 1], lastColumn)));
        i = end;
    }
    // NoUpdate moves the current row without touching the selection, which the next call sets as a
    // whole.
    if (current >= 0)
        selectionModel()->setCurrentIndex(rows_->index(rows_->PositionOf(static_cast<std::size_t>(current)), 0),
                                          QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    horizontalHeader()->viewport()->update();
}

// Gives the record and not the row, so that the answer stays valid across a sort; -1 means that
// there is no model or no current row.
long long SortableList::CurrentRecord() const
{
    const QModelIndex current = currentIndex();
    if (!rows_ || !current.isValid())
        return -1;
    return static_cast<long long>(rows_->RecordAt(current.row()));
}

void SortableList::SelectRecord(std::size_t record)
{
    if (!rows_)
        return;
    const QModelIndex index = rows_->index(rows_->PositionOf(record), 0);
    // Replaces the selection; the Rows flag widens the one index in column 0 to the full row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QImage SortableList::ArrowImage(bool ascending)
{
    // Four corners because the tip is two pixels wide, x = 7 and 8. That makes the arrow
    // symmetrical in the 16 pixel image, with the base from 2 to 13 and two pixels free on either
    // side.
    static const QPoint up[4] = {{7, 2}, {8, 2}, {13, 13}, {2, 13}};
    static const QPoint down[4] = {{2, 2}, {13, 2}, {8, 13}, {7, 13}};
    return Triangle(ascending ? up : down);
}

} // namespace orvex
