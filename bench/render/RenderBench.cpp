// Rendering benchmark on data/MAT_DVInhalt.scl filled with inventory-like rows.
//
//   render_bench ROWS [--soffice] [--curve]
//
// (a) showing page 1 from a fresh fill: EstimatePages, the first page and its
//     drawing into an image at the page-width zoom of a 1100-pixel window;
// (b) CountPages and every page into a PDF file (the print path, with the
//     cell measures of (a) and the fitting, as the inventory prints), on the
//     threads PrintThreads() gives (ORVEX_PRINT_THREADS, else one per core);
// memory: peak resident size during (b) less the size before the fill, per
//     row;
// --curve: (b) again on 1, 2, 4, 8 and 16 threads, each the best of three,
//     with the speed-up over one thread;
// --soffice: the same rows as CSV converted by LibreOffice
//     (soffice --headless --convert-to pdf), timed in the same run after a
//     first start that makes its profile, and the ratio of (b) to it.
// The machine's load average is shown before and after: on a machine that
// other work shares, the threads get fewer cores than it has.
// One row count per run, so that the peak memory belongs to that count.

#include "BenchSupport.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "list/view/ColumnFitting.h"
#include "list/view/PageLayout.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "platform/ShippedData.h"
#include "platform/TempFiles.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/DocumentPrintSource.h"
#include "qt/print/PdfFilePrinting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Row {
    std::string name, type, path, size, date, level, remark;
};

// With --scripts, names and folders in Arabic, Hebrew and Chinese (a third
// of the rows each), which the cell layout shapes and reorders, or sets from
// fallback fonts.
bool g_scripts = false;

Row MakeScriptRow(int i)
{
    static const char* arabic[] = {"تقرير", "الميزانية", "محضر", "اجتماع", "خطة", "نهائي", "مراجعة"};
    static const char* hebrew[] = {"פרוטוקול", "ישיבה", "דוח", "שנתי", "תקציב", "סופי", "סיכום"};
    static const char* chinese[] = {"年度", "报告", "会议", "记录", "预算", "计划", "总结"};
    const char* const* words = i % 3 == 0 ? arabic : i % 3 == 1 ? hebrew : chinese;
    const std::string gap = i % 3 == 2 ? "" : " ";
    Row r;
    r.name = std::string(words[i % 7]) + gap + words[(i / 7) % 7] + gap + std::to_string(i);
    r.type = ".pdf";
    r.path = "/" + std::string(words[(i / 3) % 7]) + "/" + std::to_string(2015 + i % 10) + "/" + words[(i / 5) % 7] +
             gap + std::to_string(i % 211) + "/" + r.name + r.type;
    const long bytes = 1000L + (static_cast<long>(i) * 7919L) % 90000000L;
    r.size = std::to_string(bytes / 1024) + " KB";
    char date[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d %02d:%02d", 1 + i % 28, 1 + i % 12, 2015 + i % 10,
                  i % 24, i % 60);
    r.date = date;
    r.level = "VS-NfD";
    return r;
}

Row MakeRow(int i)
{
    if (g_scripts)
        return MakeScriptRow(i);
    static const char* types[] = {".pdf", ".docx", ".xlsx", ".jpg", ".txt", ".zip", ".msg"};
    static const char* levels[] = {"VS-NfD", "Geheim", "NATO-Restricted", "VS-Vertraulich", ""};
    Row r;
    r.name = (i % 5 == 0 ? "Besprechungsprotokoll_Abteilung_" : "Bericht_") + std::to_string(i);
    r.type = types[i % 7];
    r.path = "/Projekte/" + std::to_string(2015 + i % 10) + "/Abteilung_" + std::to_string(i % 37) +
             "/Vorgang_" + std::to_string(i % 211);
    const long bytes = 1000L + (static_cast<long>(i) * 7919L) % 90000000L;
    r.size = std::to_string(bytes / 1024) + " KB";
    char date[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d %02d:%02d", 1 + i % 28, 1 + i % 12, 2015 + i % 10,
                  i % 24, i % 60);
    r.date = date;
    r.level = levels[i % 5];
    if (i % 10 == 0)
        r.remark = "Ausgesondert nach Prüfung durch den Geheimschutzbeauftragten, Kopie im Archiv";
    return r;
}

void Fill(orvex::ScriptList& document, int rows)
{
    orvex::PaperList& list = document.GetList();
    list.ClearRows();
    for (int i = 0; i < rows; ++i) {
        const Row r = MakeRow(i);
        const int row = list.AddRow(std::to_string(i + 1) + ".", {.itemData = static_cast<std::uint32_t>(i)});
        list.SetCellByField(row, "Bezeichnung_IDV", r.name);
        list.SetCellByField(row, "Dateityp_IDV", r.type);
        list.SetCellByField(row, "Dateiname_IDV", r.path);
        list.SetCellByField(row, "Groesse_IDV", r.size);
        list.SetCellByField(row, "ErstellDatum_IDV", r.date);
        list.SetCellByField(row, "GGrad_IDV", r.level);
        list.SetCellByField(row, "Bemerkung_IDV", r.remark);
    }
    document.InvalidateLayout();
}

std::string CsvField(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double PdfSeconds(const orvex::ScriptList& document, const std::shared_ptr<orvex::CellMeasures>& measures,
                  const std::filesystem::path& file, unsigned threads, int& pages)
{
    orvex::PdfOptions options;
    options.threads = threads;
    options.tempFolder = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    options.measures = measures;
    const auto start = Clock::now();
    const orvex::PrintedPages printed = orvex::PrintToPdf(document, file.string(), options);
    const double seconds = Seconds(start);
    pages = printed.failure ? -1 : printed.pages;
    if (printed.failure)
        std::fprintf(stderr, "PDF failed: %s\n", printed.failure->c_str());
    return seconds;
}

double Soffice(int rows, const std::filesystem::path& dir)
{
    const std::filesystem::path csv = dir / "rows.csv";
    {
        std::ofstream out(csv);
        out << "Nr.,Bezeichnung,Typ,Pfad,Größe,Erstellt am,Geheimhaltungsgrad,Bemerkung\n";
        for (int i = 0; i < rows; ++i) {
            const Row r = MakeRow(i);
            out << i + 1 << "," << CsvField(r.name) << "," << CsvField(r.type) << "," << CsvField(r.path) << ","
                << CsvField(r.size) << "," << CsvField(r.date) << "," << CsvField(r.level) << ","
                << CsvField(r.remark) << "\n";
        }
    }
    const std::string soffice = "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --convert-to pdf --outdir '" + dir.string() + "' ";
    // A user's office is set up already: its first start makes the profile
    // and is not timed.
    {
        std::ofstream warm(dir / "warm.csv");
        warm << "a,b\n1,2\n";
    }
    if (std::system((soffice + "'" + (dir / "warm.csv").string() + "' >/dev/null 2>&1").c_str()) != 0)
        return -1.0;
    const std::string command = soffice + "'" + csv.string() + "' >/dev/null 2>&1";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    if (status != 0 || !std::filesystem::exists(dir / "rows.pdf"))
        return -1.0;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_bench ROWS [--soffice] [--curve] [--scripts]\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    bool soffice = false;
    bool curve = false;
    for (int i = 2; i < argc; ++i) {
        soffice = soffice || std::string(argv[i]) == "--soffice";
        curve = curve || std::string(argv[i]) == "--curve";
        g_scripts = g_scripts || std::string(argv[i]) == "--scripts";
    }
    const std::string loadBefore = LoadAverage();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-render-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);

    orvex::ScriptList document(orvex::HyphenationWords::Share(
        orvex::HyphenationWords::FromFile(orvex::ShippedDataFile(orvex::HyphenationWords::kShippedFile))));
    const std::string tmp = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    if (document.LoadFile(std::string(ORVEX_BENCH_SOURCE_DIR) + "/data/MAT_DVInhalt.scl", tmp, orvex::bench::Messages())
        != 0) {
        std::fprintf(stderr, "layout not loaded\n");
        return 1;
    }
    const long baselineKb = orvex::bench::StatusKiB("VmRSS");

    // What measuring finds of the cells goes from one layout to the next,
    // as the inventory hands its fitting's measures to the screen and the
    // print (InventoryDocument::Measures).
    const auto measures = std::make_shared<orvex::CellMeasures>();
    auto start = Clock::now();
    Fill(document, rows);
    const double fill = Seconds(start);

    // (a) page 1 as the page view shows it after a fill: page-width zoom of
    // a window 1100 pixels wide (scale 21000 / 1100 = 19, truncated).
    orvex::Papersettings screen;
    document.GetPageSettings(screen);
    screen.SetScale(19.0, 19.0);
    document.SetPageSettings(screen);
    const orvex::Point pageSize = screen.ToDevice(screen.GetPageWidth(), screen.GetPageHeight());
    QImage image(pageSize.x, pageSize.y, QImage::Format_RGB32);
    int estimate = 0;
    double firstPage = 0;
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        orvex::QtDeviceContext dc(painter);
        start = Clock::now();
        orvex::PageLayout layout(document.PageSettings(), measures);
        estimate = orvex::EstimatePages(document, layout, dc);
        orvex::DrawPage(document, layout, dc, 0, 0, 0);
        firstPage = Seconds(start);
    }

    // The inventory fits its columns after the fill (mode 4: paginates every
    // row more than once); reported on its own.
    double fit = 0;
    {
        QPainter painter(&image);
        orvex::QtDeviceContext dc(painter);
        start = Clock::now();
        orvex::FitColumns(document, dc, orvex::kFitNaturalFill, 0, measures);
        fit = Seconds(start);
    }

    // (b) CountPages and every page into a PDF.
    const unsigned threads = orvex::PrintThreads(orvex::RequestedPrintThreads(std::getenv("ORVEX_PRINT_THREADS")));
    int pages = 0;
    const double pdf = PdfSeconds(document, measures, dir / "list.pdf", threads, pages);
    const long peakKb = orvex::bench::StatusKiB("VmHWM");
    const auto pdfBytes = pages > 0 ? std::filesystem::file_size(dir / "list.pdf") : 0;

    std::vector<std::pair<unsigned, double>> speeds;
    if (curve) {
        for (unsigned n : {1u, 2u, 4u, 8u, 16u}) {
            std::vector<double> runs;
            for (int run = 0; run < 3; ++run) {
                int counted = 0;
                runs.push_back(PdfSeconds(document, measures, dir / "curve.pdf", n, counted));
            }
            speeds.emplace_back(n, *std::min_element(runs.begin(), runs.end()));
        }
    }

    const double office = soffice ? Soffice(rows, dir) : -1.0;

    std::printf("rows %d: fill %.3f s; (a) estimate %d pages + page 1 drawn %.2f ms; fit columns (mode 4) %.3f s; "
                "(b) count + PDF on %u threads %d pages %.3f s (%.1f us/row, %.1f MB); peak memory %.0f bytes/row",
                rows, fill, estimate, firstPage * 1000.0, fit, threads, pages, pdf, pdf * 1e6 / rows,
                static_cast<double>(pdfBytes) / 1e6, (peakKb - baselineKb) * 1024.0 / rows);
    if (soffice)
        std::printf("; soffice CSV->PDF %.3f s, ratio (b) / soffice %.3f (goal at most 0.2)", office,
                    office > 0 ? pdf / office : -1.0);
    std::printf("\n");
    for (const auto& [n, seconds] : speeds) {
        std::printf("  PDF on %2u threads: %.3f s (best of 3), speed-up %.2f", n, seconds, speeds.front().second / seconds);
        if (soffice && office > 0)
            std::printf(", ratio to soffice %.3f", seconds / office);
        std::printf("\n");
    }
    std::printf("load average before: %s, after: %s (%u cores)\n", loadBefore.c_str(), LoadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::filesystem::remove_all(dir);
    return pages > 0 ? 0 : 1;
}
