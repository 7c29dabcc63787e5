#include "qt/inventory/FileListModel.h"
#include "qt/inventory/SortableList.h"
#include "support/qt/QtTestApplication.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>
#include <QTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace orvex {
namespace {

InventoryRow Row(const char* name, std::uint64_t bytes, const char* sizeText, const char* date)
{
    InventoryRow row;
    row.name = name;
    // Paths alike beyond their first 16 bytes: only their ends tell them apart.
    row.path = std::string("/daten/projekte/ablage/") + name;
    row.sizeBytes = bytes;
    row.sizeText = sizeText;
    row.dateText = date;
    return row;
}

class SortableListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetRows(&files);
        list.resize(600, 300);
    }

    std::vector<std::size_t> Order() const
    {
        std::vector<std::size_t> order;
        for (int i = 0; i < files.rowCount(); ++i)
            order.push_back(files.RecordAt(i));
        return order;
    }

    QApplication& application = test::QtTestApplication(); // before any widget
    // The sizes the way a plain text sort gets wrong: by leading digits
    // "1.96 KB" would come before "7 Byte" and "30.95 KB" last but one.
    std::vector<InventoryRow> rows = {
        Row("beta", 2007, "1.96 KB", "03.01.2024"),
        Row("Alpha", 7, "7 Byte", "kein Datum"),
        Row("gamma", 31693, "30.95 KB", "01.12.2023"),
        Row("alpha", 1106, "1.08 KB", "03.01.2024"),
    };
    FileListModel files{rows};
    SortableList list;
};

TEST_F(SortableListTest, HeaderClicksSortByTheColumnsRealValueAndTurnTheOrderRound)
{
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    const struct {
        int column;
        bool ascending;
        std::vector<std::size_t> order;
        const char* why;
    } steps[] = {
        {FileListModel::kSize, true, {1, 3, 0, 2}, "by bytes: 7 Byte, 1.08 KB, 1.96 KB, 30.95 KB"},
        {FileListModel::kSize, false, {2, 0, 3, 1}, "the same header again sorts descending"},
        // Stable: "alpha" and "Alpha" rank alike and keep the order they had.
        {FileListModel::kName, true, {3, 1, 0, 2}, "another header sorts ascending, case-insensitively"},
        {FileListModel::kDate, true, {1, 2, 3, 0}, "no date first, then by date; equal dates keep their order"},
        {FileListModel::kDate, false, {3, 0, 2, 1}, "descending puts the text that is no date last"},
        {FileListModel::kPath, true, {3, 1, 0, 2}, "the path column sorts as text"},
    };
    for (const auto& step : steps) {
        click(step.column);
        EXPECT_EQ(list.SortedColumn(), step.column) << step.why;
        EXPECT_EQ(list.SortedAscending(), step.ascending) << step.why;
        EXPECT_EQ(Order(), step.order) << step.why;
    }
    // The cells show the rows of their new positions.
    EXPECT_EQ(files.index(0, FileListModel::kPath).data().toString(), "/daten/projekte/ablage/alpha");
    EXPECT_EQ(files.index(0, FileListModel::kSize).data().toString(), "1.08 KB");
}

TEST_F(SortableListTest, SizesKnownOnlyAsTextSortAmongExactOnes)
{
    // A row read back from a material export knows its text alone.
    rows[3].sizeBytesKnown = false;
    rows[3].sizeBytes = 0;
    list.SortColumn(FileListModel::kSize, true);
    EXPECT_EQ(Order(), (std::vector<std::size_t>{1, 3, 0, 2}));
}

TEST_F(SortableListTest, SortingKeepsEachRecordsTickSelectionAndCurrentRow)
{
    files.SetChecked(1, false);
    files.SetChecked(3, false);
    // Records 1 and 2 selected (positions 1 and 2), record 2 current.
    list.selectionModel()->select(QItemSelection(files.index(1, 0), files.index(2, FileListModel::kRemark)),
                                  QItemSelectionModel::Select);
    list.selectionModel()->setCurrentIndex(files.index(2, 0), QItemSelectionModel::NoUpdate);
    list.SortColumn(FileListModel::kSize, false); // 2, 0, 3, 1
    ASSERT_EQ(Order(), (std::vector<std::size_t>{2, 0, 3, 1}));
    for (int position = 0; position < 4; ++position) {
        const std::size_t record = files.RecordAt(position);
        EXPECT_EQ(files.index(position, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, record % 2 == 0)
            << record;
        EXPECT_EQ(list.selectionModel()->isRowSelected(position), record == 1 || record == 2) << record;
        EXPECT_EQ(files.PositionOf(record), position);
    }
    EXPECT_EQ(list.CurrentRecord(), 2);
    // A tick in the view reaches the record of its new position.
    files.setData(files.index(3, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(files.IsChecked(1));
    EXPECT_EQ(files.CheckedRecords(), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(SortableListLargeTest, ThreeHundredThousandRowsSortWithAWideSelectionKept)
{
    test::QtTestApplication();
    constexpr std::size_t kCount = 300000;
    std::vector<InventoryRow> many(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        // Sizes that run against the records' order in blocks of three.
        many[i].name = "datei" + std::to_string(i);
        many[i].sizeBytes = (kCount - i) / 3;
        many[i].sizeText = std::to_string(many[i].sizeBytes) + " Byte";
    }
    FileListModel files(many);
    SortableList list;
    list.SetRows(&files);
    list.resize(600, 400);
    list.show();
    // Every second record selected: 150 000 ranges of one row each, the
    // case that took a row-by-row sort minutes.
    QItemSelection selection;
    for (int position = 0; position < static_cast<int>(kCount); position += 2)
        selection.select(files.index(position, 0), files.index(position, FileListModel::kRemark));
    list.selectionModel()->select(selection, QItemSelectionModel::Select);
    list.selectionModel()->setCurrentIndex(files.index(4, 0), QItemSelectionModel::NoUpdate);

    list.SortColumn(FileListModel::kSize, true);
    // Stable by bytes: the last record (size 0) first, the first record last.
    EXPECT_EQ(files.RecordAt(0), kCount - 2);
    EXPECT_EQ(files.RecordAt(1), kCount - 1);
    EXPECT_EQ(files.RecordAt(static_cast<int>(kCount) - 1), 0u);
    std::size_t selected = 0;
    bool everyEvenRecord = true;
    for (const QItemSelectionRange& range : list.selectionModel()->selection())
        for (int position = range.top(); position <= range.bottom(); ++position) {
            ++selected;
            everyEvenRecord = everyEvenRecord && files.RecordAt(position) % 2 == 0;
        }
    EXPECT_EQ(selected, kCount / 2);
    EXPECT_TRUE(everyEvenRecord);
    EXPECT_EQ(list.CurrentRecord(), 4);

    // The order is worked out beside the interface thread: the event loop
    // turns meanwhile, under the wait cursor.
    int turns = 0;
    bool waitCursor = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++turns;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waitCursor = waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
    });
    timer.start(0);
    list.SortColumn(FileListModel::kName, false);
    timer.stop();
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(files.RecordAt(0), 99999u) << "datei99999 is the last name in text order";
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

    for (int column = 0; column < FileListModel::kColumnCount; ++column)
        list.setColumnWidth(column, 90);
    list.show();
    QHeaderView* header = list.horizontalHeader();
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
