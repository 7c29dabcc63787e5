// The classification dialog on a large inventory, under the offscreen
// platform: each action the user has (open, sort with and without a
// selection, tick and untick all, "Setzen" on every file, "OK",
// "Abbrechen") timed from its start until the dialog has been painted
// again. Every action runs on the interface thread, so its time is the
// time the window is frozen.
//
//   dialog_bench [--files N] [--runs N]      (300 000 files by default)
//
// The rows are made up: names that repeat in different folders, sizes from
// 0 to some GB, dates over ten years.

#include "inventory/InventoryFormat.h"
#include "platform/Notifier.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/FileListModel.h"
#include "qt/inventory/SortableList.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Answers every question with Yes, as the user who confirms "Setzen".
class YesNotifier : public orvex::Notifier {
public:
    void Inform(const std::string&) override {}
    bool Ask(const std::string&) override { return true; }
    void Trace(int, const std::string&) override {}
};

std::vector<orvex::InventoryRow> MadeUpRows(std::size_t count)
{
    std::vector<orvex::InventoryRow> rows(count);
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (std::size_t i = 0; i < count; ++i) {
        orvex::InventoryRow& row = rows[i];
        row.name = "Bericht_" + std::to_string(next() % 5000);
        row.fileType = ".docx";
        row.path = "/Projekte/" + std::to_string(i / 1000) + "/" + row.name + row.fileType;
        row.sizeBytes = next() % (1ull << (next() % 33));
        row.sizeText = orvex::FormatSizeText(row.sizeBytes);
        row.dateText = orvex::FormatDateText(1262304000 + static_cast<std::int64_t>(next() % 315360000));
    }
    return rows;
}

/// Runs `action` and says how long it took until the dialog was painted
/// again, and the longest time in it without a turn of the event loop (a
/// 10 ms timer's ticks): the time the window was frozen.
double Time(const char* what, QWidget& dialog, const std::function<void()>& action)
{
    std::vector<Clock::time_point> ticks;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
    timer.start(10);
    const Clock::time_point start = Clock::now();
    action();
    dialog.repaint();
    QApplication::processEvents();
    const Clock::time_point end = Clock::now();
    Clock::time_point last = start;
    Clock::duration frozen{};
    for (const Clock::time_point tick : ticks) {
        frozen = std::max(frozen, tick - last);
        last = tick;
    }
    frozen = std::max(frozen, end - last);
    const double seconds = std::chrono::duration<double>(end - start).count();
    std::printf("  %-40s %7.3f s, frozen at most %6.3f s\n", what, seconds,
                std::chrono::duration<double>(frozen).count());
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::size_t files = 300000;
    int runs = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--files") == 0)
            files = std::strtoul(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[++i]);
    }
    QApplication application(argc, argv);
    YesNotifier yes;
    std::vector<orvex::InventoryRow> rows = MadeUpRows(files);

    for (int run = 0; run < runs; ++run) {
        std::printf("run %d: %zu files\n", run + 1, rows.size());
        for (const bool accept : {true, false}) {
            QWidget window;
            window.resize(1280, 1024);
            window.show();
            orvex::ClassificationDialog* dialog = nullptr;
            Time("open (built and painted)", window, [&] {
                dialog = new orvex::ClassificationDialog(rows, yes, &window);
                dialog->show();
                dialog->repaint();
            });
            orvex::SortableList& list = dialog->FileList();
            orvex::FileListModel& model = dialog->Files();
            Time("sort by name, nothing selected", *dialog, [&] { list.OnHeaderClicked(orvex::FileListModel::kName); });
            list.selectionModel()->setCurrentIndex(model.index(10, 0), QItemSelectionModel::ClearAndSelect |
                                                                            QItemSelectionModel::Rows);
            Time("sort by size, one row selected", *dialog, [&] { list.OnHeaderClicked(orvex::FileListModel::kSize); });
            list.selectAll();
            Time("sort by date, every row selected", *dialog,
                 [&] { list.OnHeaderClicked(orvex::FileListModel::kDate); });
            Time("sort by path, every row selected", *dialog,
                 [&] { list.OnHeaderClicked(orvex::FileListModel::kPath); });
            Time("untick all", *dialog, [&] { dialog->MarkAll(false); });
            Time("tick all", *dialog, [&] { dialog->MarkAll(true); });
            Time("\"Setzen\" on every file", *dialog, [&] {
                dialog->LevelBox().setEditText(accept ? QStringLiteral("VS-NfD") : QStringLiteral("Geheim"));
                dialog->OnSetLevel();
            });
            Time("sort by level, every row selected", *dialog,
                 [&] { list.OnHeaderClicked(orvex::FileListModel::kLevel); });
            Time(accept ? "\"OK\" (closed and destroyed)" : "\"Abbrechen\" (closed and destroyed)", *dialog, [&] {
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });
            Time("dialog destroyed", window, [&] { delete dialog; });
        }
    }
    return 0;
}
