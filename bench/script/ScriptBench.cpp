// Writes and reads a script of N attributes of seven values (the shape of a
// material export) and of 4 N, each in a fresh child process, and reports
// throughput, the time ratio between the two sizes and the peak memory of
// reading against the file size. Each figure is the best of three runs, so
// that other load on the machine distorts it less.
//
//   script_bench [ROWS] [FOLDER]     (defaults: 200000, the temp directory)
#include "BenchSupport.h"
#include "platform/TempFiles.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<orvex::ScriptSaveObject> BuildExport(long rows)
{
    auto root = std::make_unique<orvex::ScriptSaveObject>("ExportDVInhalt", "1.0");
    auto& header = root->AddObject(std::make_unique<orvex::ScriptSaveObject>("HEADER", "1.0"));
    auto volume = std::make_unique<orvex::ScriptSaveAttribute>("VOLUMENAME");
    volume->AddValue("USB-STICK 2023");
    header.AddAttribute(std::move(volume));
    static const char* types[] = {".pdf", ".docx", ".xlsx", ".jpg", ""};
    static const char* levels[] = {"VS-NfD", "Geheim", "NATO-Restricted", ""};
    for (long i = 0; i < rows; ++i) {
        auto row = std::make_unique<orvex::ScriptSaveAttribute>("FILE");
        row->AddValue(types[i % 5]);
        row->AddValue(levels[i % 4]);
        row->AddValue("/Dokumente/Projekte 2023/Abteilung " + std::to_string(i % 17) + "/Quartal " +
                      std::to_string(i % 4 + 1));
        row->AddValue(std::to_string(1000 + (i * 7919) % 9000000));
        row->AddValue("12.03.2023 10:" + std::to_string(10 + i % 50));
        row->AddValue("Bericht_" + std::to_string(i));
        row->AddValue(i % 10 == 0 ? "Kopie an Referat, (vertraulich)" : "");
        root->AddAttribute(std::move(row));
    }
    return root;
}

long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// Runs `job` in a child process so that every measurement starts from a
// fresh heap; the child prints its figures and exits with 0 on success.
template <class Job>
bool InChild(Job job)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
        std::_Exit(job() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Figures {
    double writeSeconds = 0;
    double readSeconds = 0;
    long bytes = 0;
    long readPeakKb = 0;
};

bool Measure(long rows, const std::string& path, Figures& out)
{
    // Children report through a small file: figures as text.
    const std::string report = path + ".report";
    const bool ok = InChild([&] {
        auto root = BuildExport(rows);
        const auto start = Clock::now();
        const bool saved = !root->Save(path, orvex::bench::Messages());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::ofstream(report) << seconds;
        return saved;
    }) && InChild([&] {
        const long before = orvex::bench::StatusKiB("VmRSS");
        orvex::ScriptSaveObject root;
        const auto start = Clock::now();
        const int result = root.Load(path, orvex::bench::Messages());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long peak = orvex::bench::StatusKiB("VmHWM") - before;
        std::ofstream(report, std::ios::app) << ' ' << seconds << ' ' << peak;
        return result == 0 && root.GetAttributeCount() == rows;
    });
    std::ifstream(report) >> out.writeSeconds >> out.readSeconds >> out.readPeakKb;
    std::remove(report.c_str());
    out.bytes = FileSize(path);
    std::remove(path.c_str());
    return ok;
}

// Reads a script of `items` attributes "X(1);", all on one line (a
// hand-made or hostile file: the writer puts every item on a line of its
// own) or one per line, the smallest attribute there is, so that the tree's
// own cost per attribute shows against the file's bytes; best of three, in a
// child process each.
bool MeasureSmallAttributes(long items, bool oneLine, const std::string& path, double& seconds,
                            long& bytes, long& peakKb)
{
    {
        std::ofstream out(path, std::ios::binary);
        out << "R[1.0]{" << (oneLine ? "" : "\n");
        for (long i = 0; i < items; ++i)
            out << (oneLine ? "X(1);" : "X(1);\n");
        out << "}\r\n";
    }
    bytes = FileSize(path);
    const std::string report = path + ".report";
    seconds = 0;
    peakKb = 0;
    for (int run = 0; run < 3; ++run) {
        const bool ok = InChild([&] {
            const long before = orvex::bench::StatusKiB("VmRSS");
            orvex::ScriptSaveObject root;
            const auto start = Clock::now();
            const int result = root.Load(path, orvex::bench::Messages());
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            std::ofstream(report) << s << ' ' << orvex::bench::StatusKiB("VmHWM") - before;
            return result == 0 && root.GetAttributeCount() == items;
        });
        double s = 0;
        long peak = 0;
        std::ifstream(report) >> s >> peak;
        if (!ok)
            return false;
        if (run == 0 || s < seconds)
            seconds = s;
        peakKb = std::max(peakKb, peak);
    }
    std::remove(report.c_str());
    std::remove(path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    const std::string folder = argc > 2 ? argv[2] : orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    const std::string path = folder + "/script-bench-" + orvex::NewGuidHex() + ".ome";

    const auto best = [&](long n, Figures& out) {
        for (int run = 0; run < 3; ++run) {
            Figures f;
            if (!Measure(n, path, f))
                return false;
            if (run == 0 || f.writeSeconds < out.writeSeconds)
                out.writeSeconds = f.writeSeconds;
            if (run == 0 || f.readSeconds < out.readSeconds)
                out.readSeconds = f.readSeconds;
            out.bytes = f.bytes;
            out.readPeakKb = std::max(out.readPeakKb, f.readPeakKb);
        }
        return true;
    };
    Figures small;
    Figures large;
    if (!best(rows, small) || !best(4 * rows, large)) {
        std::fprintf(stderr, "script_bench: a save or load failed\n");
        return 1;
    }
    const auto line = [](long n, const Figures& f) {
        const double mb = static_cast<double>(f.bytes) / 1e6;
        std::printf("%8ld attributes  %8.1f MB  write %6.3f s %7.1f MB/s  read %6.3f s %7.1f MB/s  "
                    "read peak %7.1f MB (%.2f x file)\n",
                    n, mb, f.writeSeconds, mb / f.writeSeconds, f.readSeconds, mb / f.readSeconds,
                    static_cast<double>(f.readPeakKb) / 1024.0,
                    static_cast<double>(f.readPeakKb) * 1024.0 / static_cast<double>(f.bytes));
    };
    line(rows, small);
    line(4 * rows, large);
    std::printf("time ratio for 4 x size: write %.2f, read %.2f\n", large.writeSeconds / small.writeSeconds,
                large.readSeconds / small.readSeconds);
    struct Case {
        long items;
        bool oneLine;
    };
    for (const Case c : {Case{160000, true}, Case{2000000, true}, Case{2000000, false}}) {
        double seconds = 0;
        long bytes = 0;
        long peakKb = 0;
        if (!MeasureSmallAttributes(c.items, c.oneLine, path, seconds, bytes, peakKb)) {
            std::fprintf(stderr, "script_bench: the script of small attributes did not load\n");
            return 1;
        }
        std::printf("%-13s %7ld attributes  %6.1f MB  read %6.3f s  peak %7.1f MB (%.1f x file)\n",
                    c.oneLine ? "one line of" : "one line each", c.items,
                    static_cast<double>(bytes) / 1e6, seconds, static_cast<double>(peakKb) / 1024.0,
                    static_cast<double>(peakKb) * 1024.0 / static_cast<double>(bytes));
    }
    return 0;
}
