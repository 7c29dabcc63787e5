// Writes a list archive of the shipped inventory layout with ROWS rows of
// seven inventory cells (extended form, with row colours), then loads it
// through the layout document and reads its row table alone, and prints the
// times and the peak memory of the process.

#include "list/model/ListArchive.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "platform/TempFiles.h"

#include "BenchSupport.h"
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Appends the low 32 bits, lowest byte first, whatever the byte order of the machine: 12 becomes
// 0C 00 00 00 and -1 becomes FF FF FF FF. The wide parameter takes both sizes and negative values,
// but anything above 32 bits loses its upper part.
void Int32(std::string& out, std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The length counts bytes, not characters, and no terminator follows: ".docx" is 05 00 00 00 and
// five bytes, an empty text just four zero bytes.
void Counted(std::string& out, const std::string& text)
{
    Int32(out, static_cast<std::int64_t>(text.size()));
    out += text;
}

// Linux gives this in kilobytes. It is a high-water mark that never falls, so a later reading
// includes all earlier use.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    constexpr int kColumns = 8; // the running number and the seven inventory cells
    const std::string layoutPath = std::string(ORVEX_BENCH_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";
    std::ifstream layoutIn(layoutPath, std::ios::binary);
    const std::string layout((std::istreambuf_iterator<char>(layoutIn)), std::istreambuf_iterator<char>());
    // A file that could not be opened also ends up here, as the iterators then yield nothing.
    if (layout.empty()) {
        std::fprintf(stderr, "cannot read %s\n", layoutPath.c_str());
        return 1;
    }

    // One entry fewer than the columns, because column 0 is the running number; column j takes
    // entry j - 1.
    const char* cells[kColumns - 1] = {"Zusammenfassung der Ergebnisse", "/Projekte/Berichte/2023/Quartal 3",
                                       "12.34 KB", ".docx", "05.09.2007", "VS-NfD", ""};
    std::string data;
    Int32(data, kColumns);
    Int32(data, -1);
    // Counts the data rows only; the caption row written first by the loop is not included.
    Int32(data, rows);
    for (int i = -1; i < rows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            if (i < 0)
                Counted(data, "Spalte " + std::to_string(j));
            else
                Counted(data, j == 0 ? std::to_string(i + 1) + "." : cells[j - 1]);
            // Two values follow each cell's text. In C++ -1 % 2 is -1, which is not zero, so the
            // caption row gets 0xEEEEEE like rows 1, 3 and 5, while row 0 gets -1.
            Int32(data, i % 2 ? 0xEEEEEE : -1);
            Int32(data, -1);
        }
    }
    std::string archive = "[LISTARCHIVE]";
    Int32(archive, 0);
    Counted(archive, "");
    Counted(archive, "");
    Int32(archive, 12);
    // Both sizes stand ahead of both blocks, so the row table has to be finished before this head
    // is written.
    Int32(archive, static_cast<std::int64_t>(layout.size()));
    Int32(archive, static_cast<std::int64_t>(data.size()));
    archive += layout;
    archive += data;

    const std::string tmp = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    const std::string archivePath = orvex::CreateTempFile("bench-archive-", tmp);
    const std::string dataPath = orvex::CreateTempFile("bench-rows-", tmp);
    orvex::TempFileGuard archiveGuard(archivePath);
    orvex::TempFileGuard dataGuard(dataPath);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(archivePath, std::ios::binary).write(archive.data(), static_cast<std::streamsize>(archive.size()));
    std::ofstream(dataPath, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    std::printf("archive of %d rows: %.1f MB\n", rows, archive.size() / 1e6);
    // Taken while the archive and row table are still in memory, so their buffers are already part
    // of this peak and only growth beyond it shows in the second figure.
    const long before = PeakKilobytes();

    orvex::ScriptList document(nullptr);
    auto start = std::chrono::steady_clock::now();
    // The row count is checked as well, so a load that reports success but brings in another
    // number of rows is not timed as a good one.
    if (document.LoadFile(archivePath, tmp, orvex::bench::Messages()) != 0 || document.GetList().GetRowCount() != rows) {
        std::fprintf(stderr, "archive did not load\n");
        return 1;
    }
    const double load = Milliseconds(start);
    std::printf("LoadFile of the archive: %.1f ms (%.0f rows/s)\n", load, rows / (load / 1000.0));
    std::printf("peak memory: %ld KB before loading, %ld KB after\n", before, PeakKilobytes());

    start = std::chrono::steady_clock::now();
    // Uses the document already loaded, so reading the layout is not part of this time.
    if (document.GetList().ImportRows(dataPath, orvex::bench::Messages()) != 0) {
        std::fprintf(stderr, "row table did not load\n");
        return 1;
    }
    const double import = Milliseconds(start);
    std::printf("ImportRows of the row table alone: %.1f ms (%.0f rows/s)\n", import, rows / (import / 1000.0));
    return 0;
}
