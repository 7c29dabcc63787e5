#include "qt/inventory/SortableList.h"

#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace orvex {

namespace {

constexpr int kDataRole = Qt::UserRole;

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
        setSectionsClickable(true);
        setSortIndicatorShown(false);
        setStretchLastSection(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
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
        painter->drawImage(
            QPoint(rect.right() - kArrowMargin - arrow.width() + 1, rect.top() + (rect.height() - arrow.height()) / 2),
            arrow);
    }

private:
    SortableList& list_;
};

SortableList::SortableList(QWidget* parent) : QTreeWidget(parent)
{
    setHeader(new SortHeader(*this));
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // Qt's own sorting stays off (it would also make the header
    // unclickable); the header click sorts by the column's rule instead.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
}

int SortableList::InsertColumn(int index, const QString& heading, Qt::Alignment alignment, int width)
{
    const int count = columnCount();
    index = std::clamp(index, 0, count);
    setColumnCount(count + 1);
    QTreeWidgetItem* head = headerItem();
    for (int column = count; column > index; --column) {
        head->setText(column, head->text(column - 1));
        head->setTextAlignment(column, Qt::Alignment(head->textAlignment(column - 1)));
        setColumnWidth(column, columnWidth(column - 1));
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            item->setText(column, item->text(column - 1));
            item->setTextAlignment(column, Qt::Alignment(item->textAlignment(column - 1)));
        }
    }
    head->setText(index, heading);
    head->setTextAlignment(index, alignment | Qt::AlignVCenter);
    setColumnWidth(index, width);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setText(index, QString());
        topLevelItem(i)->setTextAlignment(index, alignment | Qt::AlignVCenter);
    }
    sortTypes_.insert(sortTypes_.begin() + index, ListSortType::Text);
    alignments_.insert(alignments_.begin() + index, alignment);
    if (state_.column >= index)
        ++state_.column;
    return index;
}

void SortableList::SetColumnSortType(int column, ListSortType type)
{
    if (column >= 0 && column < static_cast<int>(sortTypes_.size()))
        sortTypes_[static_cast<std::size_t>(column)] = type;
}

ListSortType SortableList::ColumnSortType(int column) const
{
    if (column < 0 || column >= static_cast<int>(sortTypes_.size()))
        return ListSortType::Text;
    return sortTypes_[static_cast<std::size_t>(column)];
}

QTreeWidgetItem* SortableList::AddItem(const QStringList& texts, qint64 data, bool checked)
{
    auto* item = new QTreeWidgetItem();
    for (int column = 0; column < columnCount(); ++column) {
        if (column < texts.size())
            item->setText(column, texts[column]);
        item->setTextAlignment(column, alignments_[static_cast<std::size_t>(column)] | Qt::AlignVCenter);
    }
    item->setData(0, kDataRole, QVariant::fromValue(data));
    if (checkBoxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    addTopLevelItem(item);
    return item;
}

qint64 SortableList::ItemData(const QTreeWidgetItem& item)
{
    return item.data(0, kDataRole).toLongLong();
}

bool SortableList::IsChecked(const QTreeWidgetItem& item)
{
    return item.checkState(0) == Qt::Checked;
}

void SortableList::SetChecked(QTreeWidgetItem& item, bool checked)
{
    item.setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void SortableList::OnHeaderClicked(int column)
{
    ListSortState next = state_;
    next.Click(column);
    SortColumn(next.column, next.ascending);
}

void SortableList::SortColumn(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    // The items are taken out, ordered and put back, each with its own data
    // word, check state and selection; the current item stays current.
    QTreeWidgetItem* current = currentItem();
    std::vector<QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* item : selectedItems())
        selected.push_back(item);
    items.reserve(static_cast<std::size_t>(topLevelItemCount()));
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));

    const ListSortType type = ColumnSortType(column);
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (QTreeWidgetItem* item : items)
        keys.push_back(item->text(column).toStdString());
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int result = ListSortCompare::Compare(type, keys[a], keys[b]);
        return ascending ? result < 0 : result > 0;
    });

    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(static_cast<qsizetype>(order.size()));
    for (std::size_t index : order)
        sorted.push_back(items[index]);
    addTopLevelItems(sorted);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);

    state_.column = column;
    state_.ascending = ascending;
    header()->viewport()->update();
}

QImage SortableList::ArrowImage(bool ascending)
{
    static const QPoint up[4] = {{7, 2}, {8, 2}, {13, 13}, {2, 13}};
    static const QPoint down[4] = {{2, 2}, {13, 2}, {8, 13}, {7, 13}};
    return Triangle(ascending ? up : down);
}

} // namespace orvex
