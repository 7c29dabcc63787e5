// Fills the shipped inventory layout with rows the way the inventory view
// does (a running number, seven cells by field name, word wrapping), then
// loads and saves the layout and the list settings, and prints the times.

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "platform/TempFiles.h"

#include "BenchSupport.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Reads the steady clock, which setting the system time does not move, and keeps fractions of a
// millisecond, which the short averages below need.
double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string layout = std::string(ORVEX_BENCH_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";

    orvex::ScriptList document(nullptr);
    auto start = std::chrono::steady_clock::now();
    constexpr int kLoads = 200;
    for (int i = 0; i < kLoads; ++i) {
        // Every round loads into the same document, and the last one leaves the layout whose field
        // names the filling below relies on. Finding the temporary folder is part of the measured
        // time.
        if (document.LoadFile(layout, orvex::TempDirectoryFrom(std::getenv("TMPDIR")), orvex::bench::Messages()) != 0) {
            std::fprintf(stderr, "cannot load %s\n", layout.c_str());
            return 1;
        }
    }
    // The mean over all rounds, the first included: 300 ms in total is 1.5 ms a load.
    std::printf("LoadFile of the shipped layout: %.3f ms\n", Milliseconds(start) / kLoads);

    orvex::PaperList& list = document.GetList();
    start = std::chrono::steady_clock::now();
    list.ClearRows();
    // Ample for any int: "2147483647." needs 11 characters and the terminator.
    char number[32];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(number, sizeof number, "%d.", i + 1);
        // The shown number starts at 1 but the item data at 0, so the first row has "1." and 0.
        // The returned index addresses the row in the calls that follow.
        const int row = list.AddRow(number, {.itemData = static_cast<std::uint32_t>(i)});
        // Cells are set by field name rather than column index, so the cost of seven named
        // accesses a row belongs to the measured time.
        list.SetCellByField(row, "Bezeichnung_IDV", "Zusammenfassung der Ergebnisse");
        list.SetCellByField(row, "Dateiname_IDV", "/Projekte/Berichte/2023/Quartal 3");
        list.SetCellByField(row, "Groesse_IDV", "12.34 KB");
        list.SetCellByField(row, "Dateityp_IDV", ".docx");
        list.SetCellByField(row, "ErstellDatum_IDV", "05.09.2007");
        list.SetCellByField(row, "GGrad_IDV", "VS-NfD");
        list.SetCellByField(row, "Bemerkung_IDV", "");
        list.SetWordbreak(row, true, false);
    }
    const double fill = Milliseconds(start);
    // With 100000 rows in 250 ms this prints 400000 rows/s.
    std::printf("fill %d rows: %.1f ms (%.0f rows/s)\n", rows, fill, rows / (fill / 1000.0));

    const std::string folder = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    const std::string scl = orvex::CreateTempFile("LST", folder);
    const std::string lst = orvex::CreateTempFile("LST", folder);
    orvex::TempFileGuard sclGuard(scl);
    orvex::TempFileGuard lstGuard(lst);
    // From here on the document still holds the filled rows, so the saves run on a full list and
    // not on the bare layout.
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i)
        document.SaveFile(scl, orvex::bench::Messages());
    std::printf("SaveFile of the layout: %.3f ms\n", Milliseconds(start) / kLoads);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i) {
        // The save must come first, as the file has no settings until then. The printed figure is
        // for the pair, not for one of the two.
        list.SaveListSettings(lst);
        list.LoadListSettings(lst, orvex::bench::Messages());
    }
    std::printf("list settings save + load: %.3f ms\n", Milliseconds(start) / kLoads);
    return 0;
}
