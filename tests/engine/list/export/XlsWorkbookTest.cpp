#include "list/export/XlsWorkbook.h"

#include "list/export/OleContainer.h"
#include "BiffStream.h"
#include "support/WriteFaultLoop.h"
#include "support/TempDir.h"
#include "support/XlrdReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::BiffRecord;
using test::ReadU16;
using test::ReadU32;
using test::SplitRecords;
using Rows = std::vector<std::vector<std::string>>;

// The numbers of the BIFF8 records looked at here, as the file format
// defines them (not taken from the writer).
namespace record {
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kRow = 0x0208;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kDefColWidth = 0x0055;
constexpr std::uint16_t kColInfo = 0x007D;
} // namespace record

XlsWorkbook MakeWorkbook(const std::vector<std::pair<std::string, Rows>>& sheets, std::size_t columns)
{
    XlsWorkbook book;
    for (const auto& [name, rows] : sheets) {
        const std::size_t sheet = book.AddSheet(name, columns);
        for (const auto& row : rows)
            EXPECT_TRUE(book.AddRow(sheet, row));
    }
    return book;
}

// Three sheets of different sizes: shared strings over several records,
// 16-bit strings, empty cells and a sheet of the names row alone.
XlsWorkbook SeveralSheets()
{
    XlsWorkbook book;
    const std::size_t first = book.AddSheet("Inventar", 4);
    book.AddRow(first, std::vector<std::string>{"Nr", "Pfad", "Größe", "Bemerkung"});
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        book.AddRow(first, std::vector<std::string>{n + ".", "/Daten/Ordner " + std::to_string(i % 17) + "/Datei " + n + ".txt",
                                                    std::to_string(i % 9) + " KB", i % 7 == 0 ? "Prüfung €" : ""});
    }
    const std::size_t second = book.AddSheet("Inventar_2", 4);
    book.AddRow(second, std::vector<std::string>{"Nr", "Pfad", "Größe", "Bemerkung"});
    book.AddRow(second, std::vector<std::string>{"3001.", std::string(255, 'x'), "", "日本語"});
    book.AddSheet("Leer", 1);
    book.AddRow(2, std::vector<std::string>{"Name"});
    return book;
}

// FNV-1a over 64 bits, a fingerprint of a whole file.
std::uint64_t Fingerprint(const std::string& bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    return hash;
}

TEST(XlsWorkbook, TheFileKeepsItsBytes)
{
    // The .xls as this writer makes it, byte for byte. These figures change
    // only with a deliberate change of the records the writer emits; such a
    // change is checked with the independent reader by the other tests.
    test::TempDir dir;
    const SaveResult error = SeveralSheets().Save(dir.File("mappe.xls"));
    ASSERT_FALSE(error) << error->message;
    const std::string file = test::ReadFile(dir.File("mappe.xls"));
    EXPECT_EQ(file.size(), 320512u);
    EXPECT_EQ(Fingerprint(file), 5867495111093339099u);
}

TEST(XlsWorkbook, ReadsBackCellByCellInAnIndependentReader)
{
    const Rows first = {
        {"Bezeichnung", "Größe", "Bemerkung"},
        {"Bericht", "1.50 KB", "zwei\nZeilen"},
        {"O'Neil", "\"zitiert\"", ""},              // empty cell in the middle of the table
        {"", "日本語", "Emoji \xF0\x9F\x98\x80 außerhalb BMP"}, // surrogate pair in UTF-16
        {"Bericht", "Bericht", "Bericht"},            // shared strings used several times
        {"", "", ""},                                 // a row of empty cells keeps its place
        {"letzte", "", ""},
    };
    const Rows second = {{"A", "B", "C"}, {"x", "y", "z"}};
    const XlsWorkbook book = MakeWorkbook({{"Tabelle", first}, {"Tabelle_2", second}}, 3);
    test::TempDir dir;
    const SaveResult error = book.Save(dir.File("book.xls"));
    ASSERT_FALSE(error) << error->message;

    const auto read = test::ReadWithXlrd(dir.File("book.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    ASSERT_EQ(read["sheets"].size(), 2u);
    EXPECT_EQ(read["sheets"][0]["name"], "Tabelle");
    EXPECT_EQ(read["sheets"][1]["name"], "Tabelle_2");
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), first);
    EXPECT_EQ(test::SheetTexts(read["sheets"][1]), second);
    EXPECT_TRUE(read["sheets"][0]["allText"]) << "every cell carries the text format";
}

TEST(XlsWorkbook, ColumnsAreAsWideAsTheirLongestText)
{
    // Widths in characters of "0": the longest text of the column, names
    // row included, two more, at least 6 and at most 80.
    std::string umlauts;
    for (int i = 0; i < 30; ++i)
        umlauts += "ä";
    const struct {
        const char* why;
        std::string caption;
        std::string value;
        int characters;
    } cases[] = {
        {"short texts get the narrowest column", "A", "1.", 6},
        {"the caption counts", "Geheimhaltungsgrad", "VS-NfD", 20},
        {"characters, not bytes", "Ä", umlauts, 32},
        {"77 characters fit", "P", std::string(77, 'p'), 79},
        {"a long path is cut at the widest column", "Pfad", std::string(255, 'p'), 80},
        {"an empty column", "", "", 6},
    };
    XlsWorkbook book;
    const std::size_t sheet = book.AddSheet("Breiten", std::size(cases));
    std::vector<std::string> captions, values;
    for (const auto& c : cases) {
        captions.push_back(c.caption);
        values.push_back(c.value);
    }
    ASSERT_TRUE(book.AddRow(sheet, captions));
    ASSERT_TRUE(book.AddRow(sheet, values));
    // Each sheet is measured on its own rows.
    const std::size_t other = book.AddSheet("Andere", 1);
    ASSERT_TRUE(book.AddRow(other, std::vector<std::string>{std::string(20, 'x')}));

    test::TempDir dir;
    const SaveResult error = book.Save(dir.File("breit.xls"));
    ASSERT_FALSE(error) << error->message;
    const auto read = test::ReadWithXlrd(dir.File("breit.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    const auto& widths = read["sheets"][0]["columnWidths"];
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(widths[std::to_string(i)], cases[i].characters * 256) << cases[i].why;
    EXPECT_EQ(read["sheets"][1]["columnWidths"]["0"], 22 * 256);
}

TEST(XlsWorkbook, SharedStringsContinueAcrossRecords)
{
    // Long Latin-1 strings fill the SST past one record; the non-Latin-1
    // strings among them are stored as 16-bit units and some of them are
    // cut by a record boundary.
    Rows rows;
    for (int i = 0; i < 300; ++i) {
        std::string text = std::to_string(i) + ":";
        const char* piece = i % 3 == 0 ? "Ω\xE2\x82\xAC" : "abcdé";
        while (text.size() < 180)
            text += piece;
        rows.push_back({text, "Zeile " + std::to_string(i)});
    }
    const XlsWorkbook book = MakeWorkbook({{"Lang", rows}}, 2);

    const auto stream = book.WorkbookStream();
    const auto records = SplitRecords(stream);
    std::size_t continues = 0;
    bool inSst = false;
    for (const BiffRecord& r : records) {
        EXPECT_LE(r.data.size(), 8224u) << "the most data a BIFF8 record holds";
        if (r.id == record::kSst)
            inSst = true;
        else if (r.id == record::kContinue && inSst)
            ++continues;
        else
            inSst = false;
    }
    EXPECT_GE(continues, 5u);

    test::TempDir dir;
    const SaveResult error = book.Save(dir.File("lang.xls"));
    ASSERT_FALSE(error) << error->message;
    const auto read = test::ReadWithXlrd(dir.File("lang.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), rows);
}

TEST(XlsWorkbook, CharacterDataCutByARecordRestatesItsWidth)
{
    // One string of 16-bit units longer than a record: its characters go
    // on in a CONTINUE record that starts with the flag byte 0x01. A record
    // holds 8224 bytes: after the two counts (8 bytes), the length (2) and
    // the flags (1) of the SST there are 8213 left, room for 4106 whole
    // units (8212 bytes), so the SST holds 11 + 8212 = 8223 bytes; the
    // other 5000 - 4106 = 894 units take 1 + 1788 = 1789 bytes.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "€";
    XlsWorkbook book;
    ASSERT_TRUE(book.AddRow(book.AddSheet("S", 1), std::vector<std::string>{text}));
    const auto records = SplitRecords(book.WorkbookStream());
    std::size_t sst = 0;
    while (sst < records.size() && records[sst].id != record::kSst)
        ++sst;
    ASSERT_LT(sst + 1, records.size());
    const BiffRecord& head = records[sst];
    EXPECT_EQ(ReadU32(head.data, 0), 1u); // cells
    EXPECT_EQ(ReadU32(head.data, 4), 1u); // unique strings
    EXPECT_EQ(ReadU16(head.data, 8), 5000u);
    EXPECT_EQ(head.data[10], 0x01);
    EXPECT_EQ(head.data.size(), 8223u);
    const BiffRecord& next = records[sst + 1];
    ASSERT_EQ(next.id, record::kContinue);
    EXPECT_EQ(next.data[0], 0x01);
    EXPECT_EQ(next.data.size(), 1789u);
    EXPECT_EQ(ReadU16(next.data, 1), 0x20AC);

    test::TempDir dir;
    const SaveResult error = book.Save(dir.File("lang.xls"));
    ASSERT_FALSE(error) << error->message;
    const auto read = test::ReadWithXlrd(dir.File("lang.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), Rows{{text}});
}

TEST(XlsWorkbook, ExtSstPointsAtTheStartOfEveryBucket)
{
    Rows rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({"Text Nummer " + std::to_string(i) + std::string(i % 50, 'x')});
    const XlsWorkbook book = MakeWorkbook({{"S", rows}}, 1);
    const auto stream = book.WorkbookStream();
    const auto records = SplitRecords(stream);

    // Walk the SST independently and note where each string begins.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> recordOfStart;
    std::size_t i = 0;
    while (records[i].id != record::kSst)
        ++i;
    std::size_t r = i;
    std::size_t pos = 8;
    std::size_t remaining = 0; // characters of a string still to come
    bool wide = false;
    for (;; ) {
        const BiffRecord& rec = records[r];
        if (remaining > 0) {
            wide = rec.data[pos++] & 1;
            const std::size_t fit = std::min(remaining, (rec.data.size() - pos) / (wide ? 2 : 1));
            pos += fit * (wide ? 2 : 1);
            remaining -= fit;
        }
        while (remaining == 0 && pos < rec.data.size()) {
            starts.push_back(rec.offset + 4 + pos);
            recordOfStart.push_back(rec.offset);
            remaining = ReadU16(rec.data, pos);
            wide = rec.data[pos + 2] & 1;
            pos += 3;
            const std::size_t fit = std::min(remaining, (rec.data.size() - pos) / (wide ? 2 : 1));
            pos += fit * (wide ? 2 : 1);
            remaining -= fit;
        }
        if (r + 1 >= records.size() || records[r + 1].id != record::kContinue)
            break;
        ++r;
        pos = 0;
    }
    ASSERT_EQ(starts.size(), 2000u);

    const BiffRecord& ext = records[r + 1];
    ASSERT_EQ(ext.id, record::kExtSst);
    const std::uint16_t perBucket = ReadU16(ext.data, 0);
    EXPECT_EQ(perBucket, 16u); // 2000 strings in at most 128 buckets
    // The count of strings per bucket (2 bytes), then 8 bytes for each of
    // the 2000 / 16 = 125 buckets.
    ASSERT_EQ(ext.data.size(), 1002u);
    for (std::size_t b = 0; 2 + 8 * b < ext.data.size(); ++b) {
        const std::size_t s = b * perBucket;
        EXPECT_EQ(ReadU32(ext.data, 2 + 8 * b), starts[s]) << "bucket " << b;
        EXPECT_EQ(ReadU16(ext.data, 6 + 8 * b), starts[s] - recordOfStart[s]) << "bucket " << b;
    }
}

TEST(XlsWorkbook, CellAndSheetRecordsCarryTheData)
{
    XlsWorkbook book;
    const std::size_t a = book.AddSheet("Erste", 3);
    const std::size_t b = book.AddSheet("Zweite€", 1);
    ASSERT_TRUE(book.AddRow(a, std::vector<std::string>{"", "x", "y"}));
    ASSERT_TRUE(book.AddRow(b, std::vector<std::string>{"y"}));
    const auto stream = book.WorkbookStream();
    const auto records = SplitRecords(stream);

    std::vector<const BiffRecord*> boundSheets, labels, rows, bofs, dims;
    for (const BiffRecord& r : records) {
        if (r.id == record::kBoundSheet) boundSheets.push_back(&r);
        if (r.id == record::kLabelSst) labels.push_back(&r);
        if (r.id == record::kRow) rows.push_back(&r);
        if (r.id == record::kBof) bofs.push_back(&r);
        if (r.id == record::kDimensions) dims.push_back(&r);
    }
    ASSERT_EQ(boundSheets.size(), 2u);
    ASSERT_EQ(bofs.size(), 3u);
    // BOUNDSHEET: offset of the sheet's BOF, visible worksheet, name.
    EXPECT_EQ(ReadU32(boundSheets[0]->data, 0), bofs[1]->offset);
    EXPECT_EQ(ReadU32(boundSheets[1]->data, 0), bofs[2]->offset);
    EXPECT_EQ(std::vector<std::uint8_t>(boundSheets[0]->data.begin() + 4, boundSheets[0]->data.end()),
              (std::vector<std::uint8_t>{0, 0, 5, 0, 'E', 'r', 's', 't', 'e'}));
    // "Zweite€" needs 16-bit units: flag 1, then UTF-16LE.
    EXPECT_EQ(boundSheets[1]->data[6], 7);
    EXPECT_EQ(boundSheets[1]->data[7], 1);
    EXPECT_EQ(ReadU16(boundSheets[1]->data, 8 + 12), 0x20AC);
    EXPECT_EQ(ReadU16(bofs[1]->data, 2), 0x0010);

    // Shared strings are numbered by first use: "x" 0, "y" 1, used twice.
    ASSERT_EQ(labels.size(), 3u);
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(labels[0]->data, (Bytes{0, 0, 1, 0, 16, 0, 0, 0, 0, 0}));
    EXPECT_EQ(labels[1]->data, (Bytes{0, 0, 2, 0, 16, 0, 1, 0, 0, 0}));
    EXPECT_EQ(labels[2]->data, (Bytes{0, 0, 0, 0, 16, 0, 1, 0, 0, 0}));
    // ROW of the first sheet: cells in columns 1..2.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->data, (Bytes{0, 0, 1, 0, 3, 0, 0xFF, 0, 0, 0, 0, 0, 0, 1, 15, 0}));
    // DIMENSIONS: rows 0..1 (exclusive end), columns 0..3.
    EXPECT_EQ(dims[0]->data, (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
    // COLINFO, one per column, between DEFCOLWIDTH and DIMENSIONS: first and
    // last column, width 6 × 256 = 0x0600, XF 15, "width set by the user".
    std::vector<std::uint16_t> sheetOrder;
    for (const BiffRecord& r : records) {
        if (r.offset > bofs[1]->offset && r.offset < bofs[2]->offset && sheetOrder.size() < 6)
            sheetOrder.push_back(r.id);
    }
    EXPECT_EQ(sheetOrder, (std::vector<std::uint16_t>{record::kDefColWidth, record::kColInfo, record::kColInfo,
                                                      record::kColInfo, record::kDimensions, record::kRow}));
    const BiffRecord* colInfo = nullptr;
    for (const BiffRecord& r : records) {
        if (r.id == record::kColInfo && r.offset > bofs[1]->offset && !colInfo)
            colInfo = &r;
    }
    ASSERT_TRUE(colInfo);
    EXPECT_EQ(colInfo->data, (Bytes{0, 0, 0, 0, 0x00, 0x06, 15, 0, 2, 0, 0, 0}));
    EXPECT_EQ(records.back().id, record::kEof);
}

TEST(XlsWorkbook, RefusesWhatASheetCannotHold)
{
    XlsWorkbook book;
    const std::size_t sheet = book.AddSheet("S", 2);
    EXPECT_FALSE(book.AddRow(sheet, std::vector<std::string>{"a", "b", "c"}));
    // A cell holds 32767 UTF-16 units: "😀" takes two of them.
    const std::size_t texts = book.AddSheet("Texte", 1);
    std::string emoji;
    for (int i = 0; i < 16383; ++i)
        emoji += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(book.AddRow(texts, std::vector<std::string>{std::string(32767, 'a')}));
    EXPECT_TRUE(book.AddRow(texts, std::vector<std::string>{emoji + "a"}));
    EXPECT_FALSE(book.AddRow(texts, std::vector<std::string>{std::string(32768, 'a')}));
    EXPECT_FALSE(book.AddRow(texts, std::vector<std::string>{emoji + "ab"}));
    EXPECT_EQ(book.RowCount(texts), 2u);
    const std::vector<std::string> row{"a"};
    // A BIFF8 sheet has 65536 rows.
    for (std::size_t i = 0; i < 65536; ++i)
        ASSERT_TRUE(book.AddRow(sheet, row));
    EXPECT_FALSE(book.AddRow(sheet, row));
    EXPECT_EQ(book.RowCount(sheet), 65536u);
    EXPECT_THROW(book.AddSheet("T", 0), std::invalid_argument);
    EXPECT_THROW(book.AddSheet("T", 257), std::invalid_argument);
}

TEST(XlsWorkbook, SheetNames)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"OrvexTallimar", true},
        {"Größe_2", true},
        {"", false},
        {"1234567890123456789012345678901", true},   // 31 characters
        {"12345678901234567890123456789012", false}, // 32
        {"ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", true},  // 31 characters in 62 bytes
        {"a:b", false}, {"a/b", false}, {"a\\b", false}, {"a?b", false},
        {"a*b", false}, {"a[b", false}, {"a]b", false},
        {"'a", false}, {"a'", false}, {"O'Neil", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XlsWorkbook::IsValidSheetName(c.name), c.valid) << c.name;
}

TEST(XlsWorkbook, TheSavedFileIsTheContainerOfTheStream)
{
    // The file is written as the stream is made, straight into the
    // container on the disk; it must be the very document that wrapping the
    // whole stream in memory gives. The second workbook's stream (7.5 MB)
    // needs more than the 109 allocation table blocks the container's
    // header lists, so the container writes its extended table at the end.
    XlsWorkbook big;
    const std::size_t sheet = big.AddSheet("Gross", 2);
    for (int i = 0; i < 115; ++i) {
        std::string text = std::to_string(i);
        for (std::size_t units = text.size(); units < XlsWorkbook::kMaxTextUnits; ++units)
            text += "€";
        ASSERT_TRUE(big.AddRow(sheet, std::vector<std::string>{text, std::to_string(i)}));
    }
    const XlsWorkbook several = SeveralSheets();
    const struct {
        const char* name;
        const XlsWorkbook& book;
    } cases[] = {{"three sheets", several}, {"extended allocation table", big}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> inMemory;
        const Failure built = BuildOleContainer("Workbook", c.book.WorkbookStream(), inMemory);
        ASSERT_FALSE(built) << *built;
        test::TempDir dir;
        const SaveResult error = c.book.Save(dir.File("mappe.xls"));
        ASSERT_FALSE(error) << error->message;
        const std::string file = test::ReadFile(dir.File("mappe.xls"));
        ASSERT_EQ(file.size(), inMemory.size());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), inMemory.begin(), [](char a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a) == b;
        }));
    }
    test::TempDir dir;
    ASSERT_FALSE(big.Save(dir.File("gross.xls")));
    const auto read = test::ReadWithXlrd(dir.File("gross.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    EXPECT_EQ(read["sheets"][0]["nrows"], 115);
}

TEST(XlsWorkbook, AFailedSaveLeavesTheOldFileAndSaysWhy)
{
    const XlsWorkbook book = SeveralSheets();
    test::TempDir dir;
    const std::string path = dir.Write("alt.xls", "alter Inhalt");
    // The disk fills up in the container's header, in the workbook stream
    // and in the tables the container writes after it; the container
    // itself takes no notice of its file's failures.
    const std::size_t operations = test::FailEveryWrite(path, [&](WriteFaults& faults) { return book.Save(path, &faults); });
    EXPECT_GT(operations, 10u) << "the workbook reaches the file in pieces";

    const SaveResult noFolder = book.Save(dir.File("fehlt/neu.xls"));
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->reason, "nicht vorhanden");
}

} // namespace
} // namespace orvex
