#include "list/export/XlsWorkbook.h"

#include "list/export/BiffRecords.h"
#include "list/export/ByteSink.h"
#include "list/export/OleContainer.h"
#include "platform/SafeFileWriter.h"

#include <algorithm>
#include <stdexcept>

namespace orvex {

namespace {

// Rows are written in blocks of 32 ROW records followed by their cells, the
// arrangement Excel itself writes and expects.
constexpr std::size_t kRowBlock = 32;

// A Workbook stream shorter than this would be kept in the compound
// document's mini stream; Excel writes at least this much and some readers
// rely on it, so the stream is padded with zeros after its last EOF.
constexpr std::size_t kMinimumStreamSize = 4096;

} // namespace

std::size_t XlsWorkbook::AddSheet(std::string_view name, std::size_t columnCount)
{
    if (columnCount == 0 || columnCount > kMaxColumns)
        throw std::invalid_argument("XlsWorkbook::AddSheet: column count");
    Sheet sheet;
    sheet.name = SharedStringTable::ToUtf16(name);
    sheet.columns = columnCount;
    sheet.widths = ColumnWidths(columnCount);
    sheets_.push_back(std::move(sheet));
    return sheets_.size() - 1;
}

bool XlsWorkbook::AddRow(std::size_t sheetIndex, std::span<const std::string> cells)
{
    Sheet& sheet = sheets_.at(sheetIndex);
    if (cells.size() > sheet.columns || sheet.rows >= kMaxRows)
        return false;
    // A text has at most as many UTF-16 units as UTF-8 bytes.
    for (const std::string& text : cells) {
        if (text.size() > kMaxTextUnits && SharedStringTable::ToUtf16(text).size() > kMaxTextUnits)
            return false;
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string& text = cells[c];
        sheet.widths.Measure(c, text);
        sheet.cells.push_back(text.empty() ? kNoCell : strings_.Intern(text));
    }
    sheet.cells.insert(sheet.cells.end(), sheet.columns - cells.size(), kNoCell);
    ++sheet.rows;
    return true;
}

std::size_t XlsWorkbook::RowCount(std::size_t sheet) const { return sheets_.at(sheet).rows; }

bool XlsWorkbook::IsValidSheetName(std::string_view name)
{
    const std::u16string units = SharedStringTable::ToUtf16(name);
    if (units.empty() || units.size() > kMaxSheetName)
        return false;
    if (units.front() == u'\'' || units.back() == u'\'')
        return false;
    return units.find_first_of(u":\\/?*[]") == std::u16string::npos;
}

void XlsWorkbook::WriteGlobals(ByteSink& sink, const std::vector<std::uint32_t>& sheetOffsets) const
{
    biff::Bof(sink, biff::SubstreamType::WorkbookGlobals);
    biff::Codepage(sink);
    biff::Window1(sink);
    biff::DateMode(sink);
    // Font index 4 does not exist in BIFF; five records give the indexes
    // 0, 1, 2, 3 and 5 that Excel's default styles refer to.
    for (int i = 0; i < 5; ++i)
        biff::Font(sink, 200, u"Arial");
    for (std::uint16_t i = 0; i < 15; ++i)
        biff::StyleXf(sink, i == 0 ? 0 : (i < 3 ? 1 : (i < 5 ? 2 : 0)));
    biff::CellXf(sink, 0);                 // XF 15, the default of empty cells
    biff::CellXf(sink, biff::kTextFormat); // XF 16, every text cell
    biff::NormalStyle(sink);
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        biff::BoundSheet(sink, sheetOffsets[i], sheets_[i].name);
    biff::Country(sink);
    const std::uint16_t bucketSize = biff::ExtSstBucketSize(strings_.UniqueCount());
    std::vector<biff::SstBucket> buckets;
    biff::Sst(sink, strings_, bucketSize, buckets);
    biff::ExtSst(sink, bucketSize, buckets);
    biff::Eof(sink);
}

void XlsWorkbook::WriteSheet(ByteSink& sink, const Sheet& sheet, bool selected) const
{
    biff::Bof(sink, biff::SubstreamType::Worksheet);
    biff::DefColWidth(sink, 8);
    for (std::size_t c = 0; c < sheet.columns; ++c) {
        const auto column = static_cast<std::uint16_t>(c);
        biff::ColInfo(sink, column, column, static_cast<std::uint16_t>(sheet.widths.Characters(c) * 256),
                      biff::kDefaultCellXf);
    }
    biff::Dimensions(sink, 0, static_cast<std::uint32_t>(sheet.rows), 0, static_cast<std::uint16_t>(sheet.columns));
    for (std::size_t blockStart = 0; blockStart < sheet.rows; blockStart += kRowBlock) {
        const std::size_t blockEnd = std::min(sheet.rows, blockStart + kRowBlock);
        for (std::size_t r = blockStart; r < blockEnd; ++r) {
            const std::uint32_t* row = sheet.cells.data() + r * sheet.columns;
            std::size_t first = 0;
            while (first < sheet.columns && row[first] == kNoCell)
                ++first;
            std::size_t end = sheet.columns;
            while (end > first && row[end - 1] == kNoCell)
                --end;
            if (first == end)
                first = end = 0;
            biff::Row(sink, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(first),
                      static_cast<std::uint16_t>(end));
        }
        for (std::size_t r = blockStart; r < blockEnd; ++r) {
            const std::uint32_t* row = sheet.cells.data() + r * sheet.columns;
            for (std::size_t c = 0; c < sheet.columns; ++c) {
                if (row[c] != kNoCell)
                    biff::LabelSst(sink, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c),
                                   biff::kTextCellXf, row[c]);
            }
        }
    }
    biff::Window2(sink, selected);
    biff::Eof(sink);
}

std::vector<std::uint32_t> XlsWorkbook::SheetOffsets() const
{
    // The BOUNDSHEET records, which hold where each sheet begins, come
    // before the sheets; no record's size depends on those offsets, so a
    // pass that only counts the bytes finds them.
    ByteSink counter([](const std::uint8_t*, std::size_t) { return true; });
    std::vector<std::uint32_t> offsets(sheets_.size(), 0);
    WriteGlobals(counter, offsets);
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        offsets[i] = static_cast<std::uint32_t>(counter.Size());
        WriteSheet(counter, sheets_[i], i == 0);
    }
    return offsets;
}

void XlsWorkbook::WriteStream(ByteSink& sink) const
{
    WriteGlobals(sink, SheetOffsets());
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        WriteSheet(sink, sheets_[i], i == 0);
    if (sink.Size() < kMinimumStreamSize)
        sink.Zeros(kMinimumStreamSize - sink.Size());
}

std::vector<std::uint8_t> XlsWorkbook::WorkbookStream() const
{
    ByteSink sink;
    WriteStream(sink);
    return sink.Take();
}

bool XlsWorkbook::WriteWorkbookStream(const ByteSink::Output& output) const
{
    ByteSink sink(output);
    WriteStream(sink);
    return sink.Flush();
}

SaveResult XlsWorkbook::Save(const std::string& path, WriteFaults* faults) const
{
    SafeFileWriter writer(path, faults);
    if (SaveResult failed = writer.Open())
        return failed;
    WriteOleContainer(writer, "Workbook",
                      [this](const ByteSink::Output& output) { return WriteWorkbookStream(output); });
    return writer.Commit();
}

} // namespace orvex
