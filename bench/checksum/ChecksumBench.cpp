// Times the checksums of a warm tree of about 2 GB, many small files and some
// large ones, as `scan --checksums` computes them (the walk with the paths
// kept, then ChecksumJob on every core, then the text of the checksum file),
// beside `find -type f -print0 | xargs -0 -P$(nproc) sha256sum` on the same
// tree in the same run, and checks once that both give the same digests.
//
//   checksum_bench [TREE_DIR]   (default: $TMPDIR or /tmp, "orvex-checksum-bench")
//
// The tree is made on the first run (real bytes, no holes) and kept for
// later runs; delete the folder to make it anew.

#include "BenchSupport.h"
#include "inventory/ChecksumJob.h"
#include "inventory/FileChecksums.h"
#include "inventory/MediumScan.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int Folders = 250;
constexpr int SmallPerFolder = 200;          // 50 000 small files
constexpr std::uint64_t SmallMaximum = 32768; // 0 … 32 KiB, about 16 KiB on average
constexpr int LargeFiles = 12;
constexpr std::uint64_t LargeSize = 100ull << 20; // 12 × 100 MiB
constexpr int Runs = 3;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Bytes that no file system keeps as holes and no cache shares between files.
class Bytes {
public:
    explicit Bytes(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    void Fill(std::string& block)
    {
        for (std::size_t i = 0; i + 8 <= block.size(); i += 8) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            std::memcpy(&block[i], &state_, 8);
        }
    }

private:
    std::uint64_t state_;
};

void WriteFile(const std::string& path, std::uint64_t size, std::uint64_t seed)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Bytes bytes(seed);
    std::string block(1 << 20, '\0');
    for (std::uint64_t left = size; left > 0;) {
        bytes.Fill(block);
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        out.write(block.data(), static_cast<std::streamsize>(part));
        left -= part;
    }
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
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
    std::uint64_t serial = 0;
    for (int f = 0; f < Folders; ++f) {
        const std::string folder = root + "/Vorgang " + std::to_string(f / 25) + "/Akte_" + std::to_string(f);
        std::filesystem::create_directories(folder);
        for (int i = 0; i < SmallPerFolder; ++i, ++serial)
            WriteFile(folder + "/Dokument " + std::to_string(i) + ".txt", (serial * 2654435761u) % (SmallMaximum + 1),
                      serial);
    }
    std::filesystem::create_directories(root + "/Abbilder");
    for (int i = 0; i < LargeFiles; ++i, ++serial)
        WriteFile(root + "/Abbilder/Abbild_" + std::to_string(i) + ".iso", LargeSize, serial);
    if (FILE* done = std::fopen(marker.c_str(), "w"))
        std::fclose(done);
}

struct OurRun {
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::size_t files = 0;
    std::size_t failures = 0;
    std::string text;
};

OurRun TimeOurs(const std::string& root)
{
    OurRun run;
    const auto start = Clock::now();
    orvex::MediumScan scan;
    scan.KeepFilePaths(true);
    const orvex::MediumScanResult result = scan.Scan(root);
    const std::vector<orvex::FileChecksum> checksums = orvex::ChecksumJob(result).Run();
    run.text = orvex::ChecksumText(checksums);
    run.seconds = Seconds(Clock::now() - start);
    run.files = checksums.size();
    run.failures = orvex::ChecksumJob::Failures(checksums).size();
    for (const orvex::InventoryRow& row : result.rows)
        run.bytes += row.sizeBytes;
    return run;
}

double TimeXargs(const std::string& root, const std::string& output)
{
    const std::string command =
        "cd '" + root + "' && find -type f -print0 | xargs -0 -P$(nproc) sha256sum > '" + output + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "find | xargs sha256sum failed\n");
    return Seconds(Clock::now() - start);
}

// The first large file alone, on one thread: ours or sha256sum.
double TimeOneFile(const std::string& root, bool sha256sum)
{
    const std::string file = "Abbilder/Abbild_0.iso";
    const auto start = Clock::now();
    if (sha256sum) {
        if (std::system(("cd '" + root + "' && sha256sum " + file + " > /dev/null").c_str()) != 0)
            std::fprintf(stderr, "sha256sum failed\n");
    } else {
        orvex::ChecksumOptions options;
        options.threads = 1;
        if (!orvex::ComputeChecksums(root, {file}, options).front().Ok())
            std::fprintf(stderr, "%s was not read\n", file.c_str());
    }
    return Seconds(Clock::now() - start);
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The lines of sha256sum's output with the "./" of find taken off, sorted,
// against our text sorted: the same digests for the same paths.
bool SameDigests(const std::string& ours, const std::string& xargsFile)
{
    std::vector<std::string> a, b;
    std::istringstream in(ours);
    for (std::string line; std::getline(in, line);)
        a.push_back(line);
    std::ifstream theirs(xargsFile);
    for (std::string line; std::getline(theirs, line);) {
        if (line.size() > 68 && line.compare(64, 4, "  ./") == 0)
            line.erase(66, 2);
        b.push_back(line);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string root =
        argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex-checksum-bench";
    MakeTree(root);
    const std::string xargsOutput = root + ".xargs-output"; // beside the tree

    std::printf("cores: %u, load average before: %s\n", orvex::HardwareThreads(), LoadAverage().c_str());
    // Warm the caches for both sides once, and check that both agree.
    const OurRun warm = TimeOurs(root);
    TimeXargs(root, xargsOutput);
    if (warm.failures != 0 || !SameDigests(warm.text, xargsOutput)) {
        std::fprintf(stderr, "the checksums differ from sha256sum's (or %zu files were not read)\n", warm.failures);
        return 1;
    }

    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> oneOurs;
    std::vector<double> oneTheirs;
    for (int run = 0; run < Runs; ++run) {
        ours.push_back(TimeOurs(root).seconds);
        theirs.push_back(TimeXargs(root, "/dev/null"));
        oneOurs.push_back(TimeOneFile(root, false));
        oneTheirs.push_back(TimeOneFile(root, true));
    }
    std::remove(xargsOutput.c_str());
    const double mb = static_cast<double>(warm.bytes) / 1e6;
    const double our = orvex::bench::Median(ours);
    const double their = orvex::bench::Median(theirs);
    std::printf("files: %zu, bytes: %.0f MB (digests checked against sha256sum: equal)\n", warm.files, mb);
    std::printf("ours (walk, checksums, text), median of %d: %.3f s = %.0f MB/s (best %.3f s)\n", Runs, our,
                mb / our, *std::min_element(ours.begin(), ours.end()));
    std::printf("find | xargs -P%u sha256sum, median of %d: %.3f s = %.0f MB/s (best %.3f s)\n",
                orvex::HardwareThreads(), Runs, their, mb / their, *std::min_element(theirs.begin(), theirs.end()));
    std::printf("time ratio ours / xargs: %.2f (goal at most 1.00)\n", our / their);
    // For reference, one core on one large file: the digest's own speed.
    const double large = static_cast<double>(LargeSize) / 1e6;
    std::printf("one large file on one core: ours %.0f MB/s, sha256sum %.0f MB/s\n",
                large / orvex::bench::Median(oneOurs), large / orvex::bench::Median(oneTheirs));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
