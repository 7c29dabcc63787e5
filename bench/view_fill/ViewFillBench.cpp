// The inventory window on a large medium, under the offscreen platform: the
// open-drive flow (scan, fill, first paint) and the refill after "OK" in the
// classification dialog, timed from the end of the scan and from "OK" until
// the list has been painted, then a save in each format. A timer of 10 ms
// counts the turns of the event loop meanwhile; the longest gap between two
// of them is how long the window could not repaint.
//
//   view_fill_bench TREE_DIR [--runs N] [--screenshots DIR]
//
// With --screenshots, the window with its progress dialog is saved as PNG
// 0.9 s into each wait (DIR/scan.png, DIR/open.png, DIR/classification.png)
// and once the list is shown (DIR/list.png); the pictures cost the waits
// some time.
//
// TREE_DIR is any folder tree (bench/fit/run.sh, scan_bench or a script
// make one); it is read as the medium. The window is 1280 × 1024.

#include "BenchSupport.h"
#include "inventory/ProgramContext.h"
#include "list/model/PaperList.h"
#include "platform/ShippedData.h"
#include "platform/TempFiles.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/InventoryWindow.h"
#include "qt/inventory/WindowDialogs.h"
#include "qt/pageview/PageView.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// The turns of the event loop: every tick of a 10 ms timer.
class TickRecorder {
public:
    TickRecorder()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ticks_.push_back(Clock::now()); });
        timer_.start(10);
    }
    /// Ticks within [from, to] and the longest time without one there.
    void Report(const char* what, Clock::time_point from, Clock::time_point to) const
    {
        int count = 0;
        Clock::time_point last = from;
        Clock::duration longest{};
        Clock::time_point longestFrom = from;
        auto gap = [&](Clock::time_point tick) {
            if (tick - last > longest) {
                longest = tick - last;
                longestFrom = last;
            }
            last = tick;
        };
        for (const Clock::time_point tick : ticks_) {
            if (tick < from || tick > to)
                continue;
            ++count;
            gap(tick);
        }
        gap(to);
        std::printf("%-28s %6.2f s  %5d ticks  longest gap %6.3f s from %5.2f s on\n", what, Seconds(to - from),
                    count, Seconds(longest), Seconds(longestFrom - from));
    }

private:
    QTimer timer_;
    std::vector<Clock::time_point> ticks_;
};

/// Saves the window with the progress dialog that shows over it (if one
/// does) into `file`.
void SaveScreenshot(QWidget& window, const std::string& file)
{
    QPixmap picture = window.grab();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (!progress || !progress->isVisible())
            continue;
        const QPixmap dialog = progress->grab();
        QPainter painter(&picture);
        const QPoint at((picture.width() - dialog.width()) / 2, (picture.height() - dialog.height()) / 2);
        painter.fillRect(QRect(at, dialog.size()).adjusted(-1, -1, 1, 1), Qt::black);
        painter.drawPixmap(at, dialog);
    }
    picture.save(QString::fromStdString(file));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_fill_bench TREE_DIR [--runs N]\n");
        return 2;
    }
    const std::string tree = fs::absolute(argv[1]).string();
    int runs = 1;
    std::string screenshots;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--screenshots")
            screenshots = argv[i + 1];
    }
    auto screenshotLater = [&](QWidget& window, const char* name) {
        if (!screenshots.empty())
            QTimer::singleShot(900, [&window, file = screenshots + "/" + name] { SaveScreenshot(window, file); });
    };
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);

    const fs::path start = fs::temp_directory_path() / ("orvex-view-fill-" + std::to_string(getpid()));
    fs::create_directories(start);
    for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"})
        fs::copy_file(fs::path(ORVEX_BENCH_SOURCE_DIR) / "data" / name, start / name,
                      fs::copy_options::overwrite_existing);

    for (int run = 0; run < runs; ++run) {
        fs::remove(start / "MAT_DVInhalt.lst");
        TickRecorder ticks;
        orvex::ProgramContext context;
        context.startDirectory = start.string();
        context.dataFiles = std::make_shared<const orvex::DataFiles>(orvex::DataFiles::Read(start.string()));
        context.words = orvex::HyphenationWords::Share(
            orvex::HyphenationWords::FromFile(orvex::ShippedDataFile(orvex::HyphenationWords::kShippedFile)));
        context.tempFolder = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
        Clock::time_point ok{};
        Clock::time_point built{};
        // The window's own dialogs, but the classification dialog sets a
        // level on every file and says "OK".
        class BenchDialogs : public orvex::WindowDialogs {
        public:
            BenchDialogs(orvex::InventoryWindow& window, std::function<int(orvex::ClassificationDialog&)> run)
                : WindowDialogs(window), run_(std::move(run))
            {
            }
            int RunClassification(orvex::ClassificationDialog& dialog) override { return run_(dialog); }
            std::optional<std::string> ChooseSaveTarget() override { return saveTarget; }
            std::string saveTarget;

        private:
            std::function<int(orvex::ClassificationDialog&)> run_;
        };
        orvex::InventoryWindow* benchWindow = nullptr;
        const auto classify = [&](orvex::ClassificationDialog& dialog) {
            built = Clock::now();
            dialog.LevelBox().setEditText(QStringLiteral("VS-NfD"));
            dialog.OnSetLevel();
            ok = Clock::now();
            screenshotLater(*benchWindow, "classification.png");
            return static_cast<int>(QDialog::Accepted);
        };
        orvex::InventoryWindow view(context, orvex::bench::Messages(), [&](orvex::InventoryWindow& window) {
            return std::make_unique<BenchDialogs>(window, classify);
        });
        benchWindow = &view;
        BenchDialogs* benchDialogs = nullptr;
        view.resize(1280, 1024);
        view.show();
        QApplication::processEvents();

        screenshotLater(view, "scan.png");
        const Clock::time_point opened = Clock::now();
        Clock::time_point scanned{};
        view.SetTitleListener([&](const std::string&) {
            scanned = Clock::now();
            screenshotLater(view, "open.png");
        });
        view.Controller().OpenMedium(tree);
        const Clock::time_point filled = Clock::now();
        view.View().viewport()->repaint();
        const Clock::time_point shown = Clock::now();
        if (!screenshots.empty())
            SaveScreenshot(view, screenshots + "/list.png");
        std::printf("run %d: %zu files, %d pages\n", run + 1, view.Controller().Rows().size(),
                    view.View().PageCount());
        ticks.Report("scan", opened, scanned);
        ticks.Report("scan end to list filled", scanned, filled);
        ticks.Report("scan end to list painted", scanned, shown);

        const Clock::time_point asked = Clock::now();
        view.OnCommand(orvex::InventoryWindow::kIdSetClassification);
        const Clock::time_point refilled = Clock::now();
        view.View().viewport()->repaint();
        const Clock::time_point reshown = Clock::now();
        ticks.Report("classification dialog built", asked, built);
        ticks.Report("\"OK\" to list filled", ok, refilled);
        ticks.Report("\"OK\" to list painted", ok, reshown);

        // The saves, each beside the window: the longest gap is the time
        // the window was frozen.
        benchDialogs = static_cast<BenchDialogs*>(&view.Dialogs());
        for (const char* suffix : {".xls", ".xlsx", ".ome"}) {
            benchDialogs->saveTarget = (start / (std::string("inventar") + suffix)).string();
            const Clock::time_point saving = Clock::now();
            view.OnCommand(orvex::InventoryWindow::kIdFileSaveAs);
            view.View().viewport()->repaint();
            const Clock::time_point saved = Clock::now();
            ticks.Report((std::string("save ") + suffix).c_str(), saving, saved);
        }
    }
    fs::remove_all(start);
    return 0;
}
