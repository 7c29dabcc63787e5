// Times the medium scan (walk and rows) of a tree of 200 000 files in 2 000
// folders beside `find DIR -type f -printf '%P %s %T@\n' | LC_ALL=C sort` on
// the same warm tree, and measures the scan's peak memory per file above a
// process that loads the same program and does nothing.
//
//   scan_bench [TREE_DIR]   (default: $TMPDIR or /tmp, "orvex-scan-bench")
//
// The tree is made on the first run and kept for later runs; delete the
// folder to make it anew.

#include "BenchSupport.h"
#include "inventory/MediumScan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int TopFolders = 40;
constexpr int SubFolders = 49;   // 40 + 40 × 49 = 2 000 folders
constexpr int FilesPerFolder = 100; // 2 000 × 100 = 200 000 files
constexpr int Runs = 5;

using Clock = std::chrono::steady_clock;

std::string Number(int value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
}

void MakeFiles(const std::string& folder, int& serial)
{
    static const char* const types[] = {".txt", ".doc", ".pdf", ".jpg", ".tar.gz", ""};
    for (int i = 0; i < FilesPerFolder; ++i, ++serial) {
        const std::string path = folder + "/Bericht " + Number(serial, 6) + types[serial % 6];
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        // Sizes from bytes to megabytes, as holes: nothing is written.
        if (ftruncate(fd, static_cast<off_t>((static_cast<std::uint64_t>(serial) * 2654435761u) % 3000000)) != 0)
            std::perror(path.c_str());
        close(fd);
    }
}

void MakeTree(const std::string& root)
{
    const std::string marker = root + ".complete"; // beside the tree, not in it
    struct stat info {};
    if (stat(marker.c_str(), &info) == 0)
        return;
    std::printf("making the tree in %s ...\n", root.c_str());
    std::filesystem::remove_all(root);
    int serial = 0;
    int folders = 0;
    for (int t = 0; t < TopFolders; ++t) {
        const std::string top = root + "/Abteilung " + Number(t, 2);
        std::filesystem::create_directories(top);
        ++folders;
        MakeFiles(top, serial);
        for (int s = 0; s < SubFolders; ++s) {
            const std::string sub = top + "/Vorgang_" + Number(s, 3);
            std::filesystem::create_directories(sub);
            ++folders;
            MakeFiles(sub, serial);
        }
    }
    FILE* done = std::fopen(marker.c_str(), "w");
    if (done)
        std::fclose(done);
    std::printf("%d files in %d folders\n", serial, folders);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double TimeScan(const std::string& root, std::size_t& rows)
{
    const auto start = Clock::now();
    const orvex::MediumScanResult result = orvex::MediumScan().Scan(root);
    const auto elapsed = Clock::now() - start;
    rows = result.rows.size();
    return Seconds(elapsed);
}

double TimeFindSort(const std::string& root)
{
    const std::string command =
        "find '" + root + "' -type f -printf '%P %s %T@\\n' | LC_ALL=C sort > /dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "find | sort failed\n");
    return Seconds(Clock::now() - start);
}

// Peak resident memory (VmHWM, KiB) of this program run afresh with `mode`.
// The child reports its own figure: a spawned child's rusage would carry the
// parent's peak across the exec.
long ChildPeakKiB(const std::string& mode, const std::string& root)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    self[length] = '\0';
    const std::string command = "'" + std::string(self) + "' --child " + mode + " '" + root + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    long peak = -1;
    if (std::fscanf(child, "%ld", &peak) != 1)
        peak = -1;
    return pclose(child) == 0 ? peak : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child") {
        std::size_t rows = 0;
        if (std::string(argv[2]) == "scan") {
            const orvex::MediumScanResult result = orvex::MediumScan().Scan(argv[3]);
            rows = result.rows.size();
        }
        // The result is still held here, as the inventory view holds it.
        std::printf("%ld %zu\n", orvex::bench::StatusKiB("VmHWM"), rows);
        return 0;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex-scan-bench";
    MakeTree(root);

    // Warm the caches for both sides once before timing.
    std::size_t rows = 0;
    TimeScan(root, rows);
    TimeFindSort(root);

    std::vector<double> scans;
    std::vector<double> finds;
    for (int run = 0; run < Runs; ++run) {
        scans.push_back(TimeScan(root, rows));
        finds.push_back(TimeFindSort(root));
    }
    const double scan = orvex::bench::Median(scans);
    const double find = orvex::bench::Median(finds);
    std::printf("files: %zu\n", rows);
    std::printf("scan (walk and rows), median of %d: %.3f s (best %.3f s)\n", Runs, scan,
                *std::min_element(scans.begin(), scans.end()));
    std::printf("find | sort, median of %d:         %.3f s (best %.3f s)\n", Runs, find,
                *std::min_element(finds.begin(), finds.end()));
    std::printf("time ratio scan / (find | sort): %.2f (goal at most 1.30)\n", scan / find);

    const long empty = ChildPeakKiB("empty", root);
    const long scanned = ChildPeakKiB("scan", root);
    if (empty < 0 || scanned < 0) {
        std::fprintf(stderr, "memory measurement failed\n");
        return 1;
    }
    const double perFile = static_cast<double>(scanned - empty) * 1024.0 / static_cast<double>(rows);
    std::printf("peak memory: empty process %ld KiB, scan %ld KiB\n", empty, scanned);
    std::printf("memory per file above the empty process: %.0f bytes (goal at most 600)\n", perFile);
    return 0;
}
