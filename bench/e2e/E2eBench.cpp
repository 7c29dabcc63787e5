// The whole inventory of a large medium, end to end: `orvex-tallimar scan`
// with a material export, a workbook and a PDF on the 200 000-file tree of
// the scan benchmark, beside the way a user would do it without us: `find`
// writing the same list as CSV, then LibreOffice converting that CSV into a
// PDF. Also the command's time split by phase (the same library calls the
// command makes, timed one by one in this process), its peak memory per
// file above a run on an empty folder, and what a workbook save adds to the
// peak of the scan (goal: at most 1.2 times the scan's peak).
//
//   e2e_bench PROGRAM TREE_DIR [--runs N | --phases | --save-peaks | --pdf [N]]
//
// PROGRAM is the built orvex-tallimar, TREE_DIR the tree that scan_bench
// makes (bench/e2e/run.sh makes it and installs LibreOffice first).
//
// --pdf: only `orvex-tallimar scan TREE --pdf`, on the threads it picks
// (median of N runs, default 3) beside find → CSV + LibreOffice → PDF, then
// its speed-up curve with ORVEX_PRINT_THREADS 1, 2, 4, 8 and 16 (the best
// of N runs each), with the machine's load average before and after.

#include "BenchSupport.h"
#include "inventory/InventoryDocument.h"
#include "inventory/MediumScan.h"
#include "inventory/ProgramContext.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"
#include "platform/ShippedData.h"
#include "platform/TempFiles.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/DocumentPrintSource.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0; ///< the child's own peak resident size
};

// Runs `args` with standard output and error sent to `log`.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& log)
{
    ChildRun run;
    // What is still buffered would otherwise be written by the child too.
    std::fflush(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::freopen(log.c_str(), "a", stdout);
        if (out)
            dup2(fileno(stdout), 2);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = Seconds(Clock::now() - start);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

double RunShell(const std::string& command)
{
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Seconds(Clock::now() - start);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

void CopyDataFiles(const std::string& start)
{
    fs::create_directories(start);
    for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg"})
        fs::copy_file(std::string(ORVEX_BENCH_SOURCE_DIR) + "/data/" + name, start + "/" + name,
                      fs::copy_options::overwrite_existing);
    fs::remove(start + "/MAT_DVInhalt.lst");
}

// The phases of the scan command, each timed, in this process.
void PhaseSplit(const std::string& tree, const std::string& work)
{
    const std::string start = work + "/phases";
    CopyDataFiles(start);
    // As the program itself: Qt on its offscreen platform without a display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "e2e_bench";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    struct Phase {
        const char* name;
        double seconds;
        long peakKiB;
    };
    std::vector<Phase> phases;
    auto timed = [&](const char* phase, auto&& work) {
        const auto begin = Clock::now();
        work();
        phases.push_back({phase, Seconds(Clock::now() - begin), orvex::bench::StatusKiB("VmHWM")});
    };

    orvex::ProgramContext context;
    context.startDirectory = start;
    context.dataFiles = std::make_shared<const orvex::DataFiles>(orvex::DataFiles::Read(start));
    context.words = orvex::HyphenationWords::Share(
        orvex::HyphenationWords::FromFile(orvex::ShippedDataFile(orvex::HyphenationWords::kShippedFile)));
    context.printThreads = orvex::PrintThreads(orvex::RequestedPrintThreads(std::getenv("ORVEX_PRINT_THREADS")));
    context.tempFolder = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    orvex::InventoryDocument document(context);
    const long before = orvex::bench::StatusKiB("VmHWM");
    timed("set-up (layout, header values)", [&] {
        orvex::InventoryDocument::SetUpValues values = orvex::InventoryDocument::CurrentValues();
        values.clientWidth = orvex::kInitialClientWidth;
        values.clientHeight = orvex::kInitialClientHeight;
        document.SetUp(values, orvex::bench::Messages());
        // Then the page view's page-width zoom for that window, as the
        // command zooms.
        orvex::Papersettings settings;
        document.Layout().GetPageSettings(settings);
        const std::optional<double> scale =
            orvex::PageViewGeometry(settings, orvex::PageGaps{}, orvex::kInitialClientWidth,
                                    orvex::kInitialClientHeight, 0, 0)
                .PageWidthScale();
        if (scale) {
            settings.SetScale(*scale, *scale);
            document.Layout().SetPageSettings(settings);
        }
    });
    std::size_t files = 0;
    timed("scan (walk and rows)", [&] {
        orvex::MediumScanResult scan = orvex::MediumScan().Scan(tree);
        files = scan.rows.size();
        document.SetInventory(scan.volumeName, std::move(scan.rows));
    });
    QImage screenImage(orvex::kInitialClientWidth, orvex::kInitialClientHeight, QImage::Format_RGB32);
    QPainter screenPainter(&screenImage);
    orvex::QtDeviceContext screen(screenPainter);
    timed("fill and fit (measures every row)", [&] { document.FillList(screen, orvex::bench::Messages()); });
    timed("save .ome", [&] { document.Save(work + "/phases.ome", orvex::bench::Messages()); });
    timed("save .xls", [&] { document.Save(work + "/phases.xls", orvex::bench::Messages()); });
    int pages = 0;
    timed("print PDF", [&] {
        orvex::PdfOptions options;
        options.orientation = orvex::PdfOrientation::Portrait;
        options.threads = context.printThreads;
        options.tempFolder = context.tempFolder;
        options.measures = document.Measures();
        const orvex::PrintedPages printed = orvex::PrintToPdf(document.Layout(), work + "/phases.pdf", options);
        pages = printed.failure ? -1 : printed.pages;
        if (printed.failure)
            std::fprintf(stderr, "print failed: %s\n", printed.failure->c_str());
    });
    timed("close (list settings)", [&] { document.Close(); });

    double total = 0;
    for (const Phase& phase : phases)
        total += phase.seconds;
    std::printf("phases in one process (%zu files, %d pages):\n", files, pages);
    for (const Phase& phase : phases)
        std::printf("  %-36s %7.3f s  %5.1f %%   peak so far %ld KiB\n", phase.name, phase.seconds,
                    100.0 * phase.seconds / total, phase.peakKiB);
    std::printf("  %-36s %7.3f s   (peak before the set-up %ld KiB)\n", "sum", total, before);
}

// The peak of the scan alone beside the same scan saving a workbook, .xls
// and .xlsx: the save must not hold the whole file in memory.
void SavePeaks(const std::string& program, const std::string& tree, const std::string& work)
{
    const std::string start = work + "/start";
    const std::string log = work + "/log.txt";
    auto peakOf = [&](const std::vector<std::string>& extra) -> long {
        CopyDataFiles(start);
        std::vector<std::string> args{program, "scan", tree, "--start-dir", start, "--yes"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ChildRun child = RunChild(args, log);
        if (!child.ok)
            std::fprintf(stderr, "orvex-tallimar scan failed; see %s\n", log.c_str());
        return child.ok ? child.peakKiB : 0;
    };
    const long scan = peakOf({});
    std::printf("peak memory of the scan alone: %ld KiB\n", scan);
    for (const char* name : {"x.xls", "x.xlsx"}) {
        const long save = peakOf({"--save", work + "/" + name});
        std::printf("peak memory with --save %-7s %ld KiB, %.3f times the scan's (goal at most 1.2)\n", name, save,
                    scan > 0 ? static_cast<double>(save) / static_cast<double>(scan) : 0.0);
    }
    std::fflush(stdout);
}

std::string LoadAverage()
{
    FILE* file = std::fopen("/proc/loadavg", "r");
    char text[128] = {};
    if (file) {
        if (!std::fgets(text, sizeof text, file))
            text[0] = '\0';
        std::fclose(file);
    }
    std::string load(text);
    const std::size_t third = load.find(' ', load.find(' ', load.find(' ') + 1) + 1);
    return load.substr(0, third);
}

/// find writing the tree's list as CSV, then LibreOffice converting it to
/// PDF, `runs` times each (a first start that makes the office's profile is
/// not timed); false when soffice is not installed.
bool OfficeFigures(const std::string& tree, const std::string& work, int runs, std::vector<double>& finds,
                   std::vector<double>& converts)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        return false;
    const std::string profile = "-env:UserInstallation=file://" + work + "/office-profile";
    RunShell("printf 'a,b\\n1,2\\n' > " + Quoted(work + "/warm.csv") + " && soffice " + profile
             + " --headless --convert-to pdf --outdir " + Quoted(work) + " " + Quoted(work + "/warm.csv")
             + " >/dev/null 2>&1");
    for (int run = 0; run < runs; ++run) {
        finds.push_back(RunShell("find " + Quoted(tree) + " -type f -printf '\"%P\",\"%f\",%s,%TY-%Tm-%Td\\n' > "
                                 + Quoted(work + "/liste.csv")));
        converts.push_back(RunShell("soffice " + profile + " --headless --convert-to pdf --outdir " + Quoted(work)
                                    + " " + Quoted(work + "/liste.csv") + " >/dev/null 2>&1"));
    }
    return true;
}

/// The PDF alone: `scan TREE --pdf` beside find + LibreOffice, and its
/// speed-up curve over the number of drawing threads.
int PdfComparison(const std::string& program, const std::string& tree, const std::string& work, int runs)
{
    const std::string log = work + "/log.txt";
    const std::string start = work + "/start";
    const std::string before = LoadAverage();
    auto timed = [&](std::vector<double>& seconds) {
        CopyDataFiles(start);
        const ChildRun child = RunChild({program, "scan", tree, "--start-dir", start, "--yes", "--pdf",
                                         work + "/inventar.pdf"},
                                        log);
        if (!child.ok)
            return false;
        seconds.push_back(child.seconds);
        return true;
    };
    std::vector<double> ours;
    for (int run = 0; run < runs; ++run)
        if (!timed(ours)) {
            std::fprintf(stderr, "orvex-tallimar scan --pdf failed; see %s\n", log.c_str());
            return 1;
        }
    std::vector<double> finds;
    std::vector<double> converts;
    const bool haveOffice = OfficeFigures(tree, work, runs, finds, converts);
    std::vector<std::pair<int, double>> curve;
    for (int threads : {1, 2, 4, 8, 16}) {
        setenv("ORVEX_PRINT_THREADS", std::to_string(threads).c_str(), 1);
        std::vector<double> seconds;
        for (int run = 0; run < runs; ++run)
            if (!timed(seconds))
                return 1;
        curve.emplace_back(threads, *std::min_element(seconds.begin(), seconds.end()));
    }
    unsetenv("ORVEX_PRINT_THREADS");

    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        files += entry.is_regular_file();
    const double median = orvex::bench::Median(ours);
    std::printf("tree: %s, %zu files\n", tree.c_str(), files);
    std::printf("orvex-tallimar scan --pdf, median of %d:   %.2f s\n", runs, median);
    double office = 0;
    if (haveOffice) {
        office = orvex::bench::Median(finds) + orvex::bench::Median(converts);
        std::printf("find > CSV + soffice --convert-to pdf:    %.2f s + %.2f s\n", orvex::bench::Median(finds),
                    orvex::bench::Median(converts));
        std::printf("time ratio ours / (find + soffice): %.3f (goal at most 0.2)\n", median / office);
    } else {
        std::printf("soffice not installed: no side-by-side figure (bench/e2e/run.sh installs it)\n");
    }
    for (const auto& [threads, seconds] : curve) {
        std::printf("  ORVEX_PRINT_THREADS=%-2d %.2f s (best of %d), speed-up %.2f", threads, seconds, runs,
                    curve.front().second / seconds);
        if (office > 0)
            std::printf(", ratio %.3f", seconds / office);
        std::printf("\n");
    }
    std::printf("load average before: %s, after: %s\n", before.c_str(), LoadAverage().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_bench PROGRAM TREE_DIR [--runs N | --phases | --save-peaks | --pdf [N]]\n");
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const std::string tree = fs::absolute(argv[2]).string();
    int runs = 3;
    bool phasesOnly = false;
    bool savePeaksOnly = false;
    bool pdfOnly = false;
    if (argc >= 4 && std::string(argv[3]) == "--pdf") {
        pdfOnly = true;
        if (argc == 5)
            runs = std::max(1, std::atoi(argv[4]));
    } else if (argc == 5 && std::string(argv[3]) == "--runs")
        runs = std::max(1, std::atoi(argv[4]));
    else if (argc == 4 && std::string(argv[3]) == "--phases")
        phasesOnly = true;
    else if (argc == 4 && std::string(argv[3]) == "--save-peaks")
        savePeaksOnly = true;
    if (!fs::is_directory(tree)) {
        std::fprintf(stderr, "no tree at %s (bench/e2e/run.sh makes it)\n", tree.c_str());
        return 1;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex-e2e-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    if (phasesOnly) {
        PhaseSplit(tree, work);
        return 0;
    }
    if (savePeaksOnly) {
        SavePeaks(program, tree, work);
        return 0;
    }
    if (pdfOnly)
        return PdfComparison(program, tree, work, runs);
    const std::string log = work + "/log.txt";
    const std::string start = work + "/start";
    const std::string empty = work + "/leer";
    fs::create_directories(empty);

    auto command = [&](const std::string& folder) {
        return std::vector<std::string>{program,  "scan",   folder,   "--start-dir", start,           "--yes",
                                        "--save", work + "/inventar.ome", "--save",     work + "/inventar.xls",
                                        "--pdf",  work + "/inventar.pdf"};
    };

    // Ours: the whole command, as a user runs it. The list settings file is
    // removed before each run so every run fits the columns afresh.
    std::vector<double> ours;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        CopyDataFiles(start);
        const ChildRun child = RunChild(command(tree), log);
        if (!child.ok) {
            std::fprintf(stderr, "orvex-tallimar scan failed; see %s\n", log.c_str());
            return 1;
        }
        ours.push_back(child.seconds);
        peak = std::max(peak, child.peakKiB);
    }
    // The run on the empty folder below writes a PDF of its own there.
    std::error_code sizeError;
    const std::uintmax_t pdfBytes = fs::file_size(work + "/inventar.pdf", sizeError);
    CopyDataFiles(start);
    const ChildRun baseline = RunChild(command(empty), log);

    // Without us: find writes the list as CSV, LibreOffice prints it.
    std::vector<double> finds;
    std::vector<double> converts;
    const bool haveOffice = OfficeFigures(tree, work, runs, finds, converts);

    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        files += entry.is_regular_file();

    std::printf("tree: %s, %zu files\n", tree.c_str(), files);
    std::printf("orvex-tallimar scan (.ome, .xls, PDF), median of %d: %.2f s (best %.2f s)\n", runs, orvex::bench::Median(ours),
                *std::min_element(ours.begin(), ours.end()));
    if (haveOffice) {
        const double find = orvex::bench::Median(finds);
        const double convert = orvex::bench::Median(converts);
        std::printf("find > CSV, median of %d:                  %.2f s\n", runs, find);
        std::printf("soffice --convert-to pdf, median of %d:    %.2f s\n", runs, convert);
        std::printf("time ratio ours / (find + soffice): %.2f (goal at most 0.2)\n", orvex::bench::Median(ours) / (find + convert));
    } else {
        std::printf("soffice not installed: no side-by-side figure (bench/e2e/run.sh installs it)\n");
    }
    if (!sizeError)
        std::printf("PDF of the tree: %.1f MB\n", static_cast<double>(pdfBytes) / 1e6);
    std::printf("peak memory: empty folder %ld KiB, tree %ld KiB\n", baseline.peakKiB, peak);
    std::printf("memory per file above the empty run: %.0f bytes (goal at most 3072)\n",
                static_cast<double>(peak - baseline.peakKiB) * 1024.0 / static_cast<double>(files ? files : 1));
    std::fflush(stdout);

    SavePeaks(program, tree, work);
    PhaseSplit(tree, work);
    return 0;
}
