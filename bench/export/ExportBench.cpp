// Times the Excel export of inventory-like rows (8 text columns) against
// Debian's python3-xlwt writing the same cells, checks that the export
// grows linearly with the rows, and measures the material export.
#include "inventory/MaterialExport.h"
#include "list/export/ExcelExport.h"
#include "platform/TempFiles.h"

#include "BenchSupport.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Every value follows from the index alone, so each run exports the same cells. The count must not
// be negative: reserve takes an unsigned size, and -1 would turn into a huge one and throw.
std::vector<orvex::InventoryRow> MakeRows(int count)
{
    static const char* levels[] = {"VS-NfD", "Geheim", "NATO-Restricted", "Offen"};
    std::vector<orvex::InventoryRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        orvex::InventoryRow row;
        const std::string n = std::to_string(i);
        row.name = "Bericht_" + n;
        row.path = "/Daten/Projekt " + std::to_string(i % 97) + "/Unterordner " + std::to_string(i % 13) + "/" +
                   row.name + ".doc";
        row.fileType = ".doc";
        // Adding 10 keeps two digits after the point: row 1234 gives "234.74 KB".
        row.sizeText = std::to_string(i % 1000) + "." + std::to_string(10 + i % 90) + " KB";
        // The offsets keep each part at two digits without padding: days run 10 to 27, months 01
        // to 09, years 2010 to 2023. Row 20 gives "12.03.2016".
        row.dateText = std::to_string(10 + i % 18) + ".0" + std::to_string(1 + i % 9) + ".20" +
                       std::to_string(10 + i % 14);
        row.classification = levels[i % 4];
        // Every fourth row has a remark, the same rows that get the first level. It reuses
        // dateText, so the date must be set before it.
        row.remark = i % 4 == 0 ? "Prüfung durch O'Neil am " + row.dateText : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

// The inventory's list: a running number, then the row's texts.
class RowsList : public orvex::ListReader {
public:
    explicit RowsList(const std::vector<orvex::InventoryRow>& rows) : rows_(rows) {}
    int GetRowCount() const override { return static_cast<int>(rows_.size()); }
    int GetColumnCount() const override { return 8; }
    int GetColumnAtPosition(int position) const override { return position; }
    // A negative row asks for the caption, and row 0 is the first data row, numbered "1.". Neither
    // index is checked: captions need a column from 0 to 7, while a data row answers a higher
    // column with the remark.
    std::string GetCellText(int column, int row) const override
    {
        static const char* captions[] = {"Nr.", "Bezeichnung", "Dateiname", "Größe", "Typ", "Erstellt am",
                                         "GGrad", "Bemerkung"};
        if (row < 0)
            return captions[column];
        const orvex::InventoryRow& r = rows_[row];
        switch (column) {
        case 0: return std::to_string(row + 1) + ".";
        case 1: return r.name;
        case 2: return r.path;
        case 3: return r.sizeText;
        case 4: return r.fileType;
        case 5: return r.dateText;
        case 6: return r.classification;
        default: return r.remark;
        }
    }

private:
    // Held by reference, not copied: the vector must outlive the list and must not be replaced
    // while an export reads it.
    const std::vector<orvex::InventoryRow>& rows_;
};

// Returns the fastest of the repeats, since other work on the machine can only lengthen a run.
// Each repeat writes to the same path, and a failed export ends the whole process.
double ExportSeconds(const std::vector<orvex::InventoryRow>& rows, const std::string& path, int repeats)
{
    // Larger than any real run, so the first one replaces it; with no repeats this value would
    // come back.
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        if (orvex::ExcelExport::Export(RowsList(rows), path, "OrvexTallimar", orvex::bench::Messages()) != 0) {
            std::cerr << "export failed\n";
            std::exit(1);
        }
        best = std::min(best, Seconds(start));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Pass at least 4 rows: with 3 the quarter is 3 / 4 = 0, and the time per row would divide by
    // zero.
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::filesystem::path dir =
        orvex::TempDirectoryFrom(std::getenv("TMPDIR")) + "/export_bench_" + orvex::NewGuidHex();
    std::filesystem::create_directories(dir);
    const auto rows = MakeRows(rowCount);

    // Linear in rows: the same export at a quarter, half and all of them.
    std::cout << "Excel export, 8 columns:\n";
    double full = 0;
    // By default 25000, 50000 and 100000 rows; linear growth shows as a steady time per row. The
    // full count must stay last, because each round overwrites ours.xls and its size is reported
    // below as that of the full export.
    for (const int n : {rowCount / 4, rowCount / 2, rowCount}) {
        const std::vector<orvex::InventoryRow> part(rows.begin(), rows.begin() + n);
        const double s = ExportSeconds(part, (dir / "ours.xls").string(), 3);
        std::cout << "  " << n << " rows: " << s << " s (" << s / n * 1e6 << " µs per row)\n";
        if (n == rowCount)
            full = s;
    }

    // xlwt writes the same cells (as the export sends them) from a
    // tab-separated file.
    const RowsList list(rows);
    {
        // The inner block closes the stream, so the file is complete on disk before the script
        // reads it.
        std::ofstream tsv(dir / "cells.tsv");
        // Starts at -1 to write the captions as the first line, ahead of the data rows.
        for (int r = -1; r < rowCount; ++r) {
            for (int c = 0; c < 8; ++c) {
                const std::string text = list.GetCellText(c, r);
                tsv << (c ? "\t" : "") << (r < 0 ? orvex::ExcelExport::ColumnName(text) : text);
            }
            tsv << '\n';
        }
    }
    // The macro is joined to its neighbours as adjacent literals, so it must itself expand to a
    // string literal. The script's standard output goes to xlwt.txt, which is read back as the
    // seconds.
    const std::string command = "/usr/bin/python3 '" ORVEX_BENCH_DIR "/xlwt_write.py' '" + (dir / "cells.tsv").string() +
                                "' '" + (dir / "xlwt.xls").string() + "' > '" + (dir / "xlwt.txt").string() + "'";
    double xlwt = 0;
    // Zero stands for "no result": it remains after a failed command, and a failed extraction
    // stores it too, so the tests below need no separate flag.
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(dir / "xlwt.txt");
        in >> xlwt;
    }
    if (xlwt > 0)
        std::cout << "xlwt, same cells: " << xlwt << " s; ours / xlwt = " << full / xlwt << " (goal <= 0.5)\n";
    else
        std::cout << "xlwt could not be run (python3-xlwt missing?)\n";
    std::cout << "  workbook sizes: ours " << std::filesystem::file_size(dir / "ours.xls") << " bytes";
    if (xlwt > 0)
        std::cout << ", xlwt " << std::filesystem::file_size(dir / "xlwt.xls") << " bytes";
    std::cout << '\n';

    // Material export of the same rows.
    double best = 1e9;
    const std::string ome = (dir / "inventar.ome").string();
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        // A result that tests true means failure here.
        if (orvex::MaterialExport::ExportMaterial(ome, "MEDIUM_01", rows, orvex::bench::Messages())) {
            std::cerr << "material export failed\n";
            return 1;
        }
        best = std::min(best, Seconds(start));
    }
    // Decimal megabytes: 120,000,000 bytes in 2 s count as 60 MB/s.
    const double megabytes = static_cast<double>(std::filesystem::file_size(ome)) / 1e6;
    std::cout << "Material export: " << megabytes << " MB in " << best << " s = " << megabytes / best
              << " MB/s (goal >= 50)\n";

    std::filesystem::remove_all(dir);
    return 0;
}
