#include "qt/inventory/SortableList.h"
#include "support/qt/QtTestApplication.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex {
namespace {

class SortableListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.InsertColumn(0, "Name", Qt::AlignLeft, 120);
        list.InsertColumn(1, "Größe", Qt::AlignRight, 80);
        list.InsertColumn(2, "Datum", Qt::AlignLeft, 80);
        list.SetColumnSortType(1, ListSortType::Integer);
        list.SetColumnSortType(2, ListSortType::Date);
        list.SetCheckBoxes(true);
        // The data word is the position the item was added at.
        const QStringList rows[] = {
            {"beta", "500.00 KB", "03.01.2024"},
            {"Alpha", "1.00 GB", "kein Datum"},
            {"gamma", "2.00 MB", "01.12.2023"},
            {"alpha", "12 Byte", "03.01.2024"},
        };
        for (int i = 0; i < 4; ++i)
            list.AddItem(rows[i], i, i % 2 == 0);
    }

    std::vector<qint64> Order() const
    {
        std::vector<qint64> order;
        for (int i = 0; i < list.ItemCount(); ++i)
            order.push_back(SortableList::ItemData(*list.ItemAt(i)));
        return order;
    }

    QApplication& application = test::QtTestApplication(); // before any widget
    SortableList list;
};

TEST_F(SortableListTest, HeaderClicksSortByTheColumnsTypeAndTurnTheOrderRound)
{
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.header();
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    const struct {
        int column;
        bool ascending;
        std::vector<qint64> order;
        const char* why;
    } steps[] = {
        {1, true, {1, 2, 3, 0}, "integer part only: 1 (GB), 2 (MB), 12 (Byte), 500 (KB)"},
        {1, false, {0, 3, 2, 1}, "the same header again sorts descending"},
        // Stable: "alpha" and "Alpha" rank alike and keep the order they had.
        {0, true, {3, 1, 0, 2}, "another header sorts ascending, case-insensitively"},
        {2, true, {1, 2, 3, 0}, "no date first, then by date; equal dates keep their order"},
        {2, false, {3, 0, 2, 1}, "descending puts the text that is no date last"},
    };
    for (const auto& step : steps) {
        click(step.column);
        EXPECT_EQ(list.SortedColumn(), step.column) << step.why;
        EXPECT_EQ(list.SortedAscending(), step.ascending) << step.why;
        EXPECT_EQ(Order(), step.order) << step.why;
    }
}

TEST_F(SortableListTest, SortingKeepsEachItemsDataCheckAndSelection)
{
    list.ItemAt(1)->setSelected(true); // "Alpha", data 1, not checked
    list.setCurrentItem(list.ItemAt(1), 0, QItemSelectionModel::NoUpdate);
    list.SortColumn(1, false);
    for (int i = 0; i < list.ItemCount(); ++i) {
        const QTreeWidgetItem& item = *list.ItemAt(i);
        const qint64 data = SortableList::ItemData(item);
        EXPECT_EQ(SortableList::IsChecked(item), data % 2 == 0) << data;
        EXPECT_EQ(item.isSelected(), data == 1) << data;
        EXPECT_EQ(item.textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    }
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(SortableList::ItemData(*list.currentItem()), 1);
}

TEST_F(SortableListTest, InsertedColumnsShiftTextsAndSortTypes)
{
    EXPECT_EQ(list.InsertColumn(1, "Typ", Qt::AlignLeft, 40), 1);
    EXPECT_EQ(list.InsertColumn(99, "Ende", Qt::AlignLeft, 40), 4);
    EXPECT_EQ(list.headerItem()->text(2), "Größe");
    EXPECT_EQ(list.ItemAt(0)->text(2), "500.00 KB");
    EXPECT_EQ(list.ItemAt(0)->text(1), "");
    EXPECT_EQ(list.ColumnSortType(1), ListSortType::Text);
    EXPECT_EQ(list.ColumnSortType(2), ListSortType::Integer);
    EXPECT_EQ(list.ColumnSortType(3), ListSortType::Date);
    list.SetColumnSortType(7, ListSortType::Decimal); // no such column: ignored
    EXPECT_EQ(list.ColumnSortType(7), ListSortType::Text);
}

TEST_F(SortableListTest, SortedHeaderShowsItsArrowAtTheRightSide)
{
    const QImage up = SortableList::ArrowImage(true);
    const QImage down = SortableList::ArrowImage(false);
    ASSERT_EQ(up.size(), QSize(16, 16));
    // Up: the point at the top centre, the base along row 13; down mirrored.
    EXPECT_EQ(qAlpha(up.pixel(7, 2)), 255);
    EXPECT_EQ(qAlpha(up.pixel(2, 13)), 255);
    EXPECT_EQ(qAlpha(up.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(down.pixel(2, 2)), 255);
    EXPECT_EQ(qAlpha(down.pixel(2, 13)), 0);
    EXPECT_EQ(qGray(up.pixel(7, 8)), 0);

    list.resize(400, 200);
    list.show();
    QHeaderView* header = list.header();
    auto darkPixelsNearRightEdge = [&](int column) {
        const QImage image = header->grab().toImage();
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        int dark = 0;
        for (int x = right - 24; x < right - 2; ++x)
            for (int y = 0; y < image.height(); ++y)
                dark += qGray(image.pixel(x, y)) < 40;
        return dark;
    };
    EXPECT_EQ(darkPixelsNearRightEdge(0), 0);
    list.OnHeaderClicked(0);
    EXPECT_GT(darkPixelsNearRightEdge(0), 40);
    list.OnHeaderClicked(2);
    EXPECT_EQ(darkPixelsNearRightEdge(0), 0) << "the arrow moves to the newly sorted column";
    EXPECT_GT(darkPixelsNearRightEdge(2), 40);
}

} // namespace
} // namespace orvex
