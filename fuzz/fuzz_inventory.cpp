// The whole inventory with one of its data files taken from the input: the
// set-up from the start directory, the fill and fitting of a small medium,
// the pagination, drawing the first and the last page on the test device,
// and both saves. The first input byte chooses the data file.
#include "FuzzScratchFile.h"
#include "inventory/InventoryDocument.h"
#include "list/view/PageLayout.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "platform/TempFiles.h"
#include "support/TestDevice.h"
#include "platform/Notifier.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The first input byte modulo the five entries picks the file: byte 7 gives 7 % 5 = 2, BookNo.ini.
// Reordering or adding names makes a stored input replace another file than before.
constexpr const char* kDataFiles[] = {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg", "MAT_DVInhalt.lst"};

// A start directory with the shipped data files, made once per process.
struct StartDirectory {
    std::string path;
    StartDirectory()
    {
        std::string pattern = orvex::TempDirectoryFrom(std::getenv("TMPDIR")) + "/orvex-fuzz-start-XXXXXX";
        // mkdtemp overwrites the six X in place, so the pattern must be writable and holds the
        // real name only after the call.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~StartDirectory()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor. The one
        // object is a function static, so this runs at a normal exit; an abort leaves the
        // directory behind.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    void Prepare(std::size_t replaced, const std::string& bytes) const
    {
        // Every file is renewed for each input, since the one replaced last time must return to
        // its shipped form.
        for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
            const std::string target = path + "/" + kDataFiles[i];
            std::error_code error;
            // copy_file refuses an existing target, so without the removal the bytes of an earlier
            // input would stay.
            std::filesystem::remove(target, error);
            if (i == replaced) {
                std::ofstream(target, std::ios::binary) << bytes;
                continue;
            }
            const std::string shipped = std::string(ORVEX_SOURCE_DIR) + "/data/" + kDataFiles[i];
            // A file that is not among the shipped ones is simply absent from the start directory.
            if (std::filesystem::exists(shipped))
                std::filesystem::copy_file(shipped, target, error);
        }
    }
};

// Each property follows its own remainder of i, so they meet in changing combinations: row 20 has
// the 90-character name, .docx, 740 Byte, VS-NfD and a two-line remark.
std::vector<orvex::InventoryRow> Rows()
{
    std::vector<orvex::InventoryRow> rows;
    for (int i = 0; i < 60; ++i) {
        orvex::InventoryRow row;
        row.path = "/Verschlusssachen/Ordner " + std::to_string(i % 7) + "/Unterordner mit längerem Namen";
        row.name = i % 5 == 0 ? std::string(90, 'x') : "Bericht über die Prüfung Nr. " + std::to_string(i);
        row.fileType = i % 3 == 0 ? ".pdf" : ".docx";
        row.sizeText = std::to_string(i * 37) + " Byte";
        row.dateText = "18.12.2026";
        row.classification = i % 2 == 0 ? "VS-NfD" : "";
        row.remark = i % 4 == 0 ? "Bemerkung\nzweite Zeile" : "";
        rows.push_back(row);
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzScratchFiles files;
    static const StartDirectory start;
    static const std::vector<orvex::InventoryRow> rows = Rows();
    // An empty input has no byte to choose a file with, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    start.Prepare(data[0] % std::size(kDataFiles), std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    orvex::SilentNotifier quiet;
    orvex::ProgramContext context;
    context.startDirectory = start.path;
    // Must follow Prepare, which has just changed the files in this directory.
    context.dataFiles = std::make_shared<const orvex::DataFiles>(orvex::DataFiles::Read(start.path));
    context.tempFolder = orvex::TempDirectoryFrom(std::getenv("TMPDIR"));
    orvex::InventoryDocument document(context);
    orvex::InventoryDocument::SetUpValues values;
    values.today = "18.12.2026";
    values.loginName = "fuzz";
    values.clientWidth = 1280;
    values.clientHeight = 1024;
    document.SetUp(values, quiet);
    document.SetInventory("FUZZ", rows);

    orvex::test::TestDevice device;
    document.FillList(device, quiet, 1);
    orvex::PageLayout layout(document.Layout().PageSettings(), document.Measures());
    const int pages = orvex::CountPages(document.Layout(), layout, device);
    orvex::DrawPage(document.Layout(), layout, device, 0, 0, 0);
    // Pages count from 0; with a single page the last one has already been drawn.
    if (pages > 1)
        orvex::DrawPage(document.Layout(), layout, device, 0, 0, pages - 1);
    document.Save(files.output + ".xls", quiet);
    document.Save(files.output, quiet);
    std::error_code error;
    std::filesystem::remove(files.output + ".xls", error);
    return 0;
}
