#include "list/export/BiffRecords.h"

#include <algorithm>

namespace orvex::biff {

namespace {

// String flag byte: bit 0 set = characters stored as 16-bit units.
constexpr std::uint8_t kHighByte = 0x01;

void Characters(ByteSink& sink, std::u16string_view text, bool compressed)
{
    if (compressed) {
        for (const char16_t c : text)
            sink.U8(static_cast<std::uint8_t>(c));
    } else {
        for (const char16_t c : text)
            sink.U16(static_cast<std::uint16_t>(c));
    }
}

} // namespace

void RecordHeader(ByteSink& sink, std::uint16_t id, std::uint16_t length)
{
    sink.Settle();
    sink.U16(id);
    sink.U16(length);
}

bool IsCompressible(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

std::size_t ShortUnicodeStringSize(std::u16string_view text)
{
    return 2 + text.size() * (IsCompressible(text) ? 1 : 2);
}

void ShortUnicodeString(ByteSink& sink, std::u16string_view text)
{
    const bool compressed = IsCompressible(text);
    sink.U8(static_cast<std::uint8_t>(text.size()));
    sink.U8(compressed ? 0 : kHighByte);
    Characters(sink, text, compressed);
}

void Bof(ByteSink& sink, SubstreamType type)
{
    RecordHeader(sink, kBof, 16);
    sink.U16(0x0600); // BIFF8
    sink.U16(static_cast<std::uint16_t>(type));
    sink.U16(0x0DBB); // build and year of the application that wrote it
    sink.U16(0x07CC);
    sink.U32(0);      // file history flags
    sink.U32(0x0006); // lowest BIFF version that can read all records
}

void Eof(ByteSink& sink) { RecordHeader(sink, kEof, 0); }

void Codepage(ByteSink& sink)
{
    RecordHeader(sink, kCodepage, 2);
    sink.U16(1200);
}

void Window1(ByteSink& sink)
{
    RecordHeader(sink, kWindow1, 18);
    sink.U16(0x0168); // window position and size in twips
    sink.U16(0x001E);
    sink.U16(0x4000);
    sink.U16(0x2000);
    sink.U16(0x0038); // horizontal and vertical scroll bars, sheet tabs
    sink.U16(0);      // active sheet
    sink.U16(0);      // first visible tab
    sink.U16(1);      // selected tabs
    sink.U16(600);    // tab bar width, per mille
}

void DateMode(ByteSink& sink)
{
    RecordHeader(sink, kDateMode, 2);
    sink.U16(0);
}

void Font(ByteSink& sink, std::uint16_t heightTwips, std::u16string_view name)
{
    RecordHeader(sink, kFont, static_cast<std::uint16_t>(14 + ShortUnicodeStringSize(name)));
    sink.U16(heightTwips);
    sink.U16(0);      // no italic, strike-out, outline or shadow
    sink.U16(0x7FFF); // automatic colour
    sink.U16(400);    // normal weight
    sink.U16(0);      // no super- or subscript
    sink.U8(0);       // no underline
    sink.U8(2);       // family: swiss
    sink.U8(0);       // character set: ANSI
    sink.U8(0);
    ShortUnicodeString(sink, name);
}

void StyleXf(ByteSink& sink, std::uint16_t fontIndex)
{
    RecordHeader(sink, kXf, 20);
    sink.U16(fontIndex);
    sink.U16(0);      // General
    sink.U16(0xFFF5); // locked, style XF, no parent
    sink.U8(0x20);    // bottom aligned
    sink.U8(0);
    sink.U8(0);
    // Style XFs other than Normal leave every attribute group to Normal.
    sink.U8(fontIndex == 0 ? 0x00 : 0xF4);
    sink.U32(0); // no borders
    sink.U32(0);
    sink.U16(0x20C0); // pattern colours: system window text and background
}

void CellXf(ByteSink& sink, std::uint16_t formatIndex)
{
    RecordHeader(sink, kXf, 20);
    sink.U16(0);
    sink.U16(formatIndex);
    sink.U16(0x0001); // locked, cell XF, parent style XF 0
    sink.U8(0x20);
    sink.U8(0);
    sink.U8(0);
    sink.U8(formatIndex == 0 ? 0x00 : 0x04); // the number format differs from the style's
    sink.U32(0);
    sink.U32(0);
    sink.U16(0x20C0);
}

void NormalStyle(ByteSink& sink)
{
    RecordHeader(sink, kStyle, 4);
    sink.U16(0x8000); // built-in style on XF 0
    sink.U8(0);       // Normal
    sink.U8(0xFF);    // no outline level
}

void BoundSheet(ByteSink& sink, std::uint32_t streamOffset, std::u16string_view name)
{
    RecordHeader(sink, kBoundSheet, static_cast<std::uint16_t>(6 + ShortUnicodeStringSize(name)));
    sink.U32(streamOffset);
    sink.U8(0); // visible
    sink.U8(0); // worksheet
    ShortUnicodeString(sink, name);
}

void Country(ByteSink& sink)
{
    RecordHeader(sink, kCountry, 4);
    sink.U16(49);
    sink.U16(49);
}

std::uint16_t ExtSstBucketSize(std::size_t uniqueCount)
{
    return static_cast<std::uint16_t>(std::max<std::size_t>(8, (uniqueCount + 127) / 128));
}

void Sst(ByteSink& sink, const SharedStringTable& strings, std::uint16_t bucketSize, std::vector<SstBucket>& buckets)
{
    buckets.clear();
    RecordHeader(sink, kSst, 0);
    std::size_t recordStart = sink.Size() - 4;
    sink.U32(strings.TotalCount());
    sink.U32(static_cast<std::uint32_t>(strings.UniqueCount()));

    const auto used = [&] { return sink.Size() - recordStart - 4; };
    const auto closeRecord = [&] { sink.PatchU16(recordStart + 2, static_cast<std::uint16_t>(used())); };
    const auto newContinue = [&] {
        closeRecord();
        RecordHeader(sink, kContinue, 0);
        recordStart = sink.Size() - 4;
    };

    std::u16string units;
    for (std::size_t i = 0; i < strings.UniqueCount(); ++i) {
        SharedStringTable::ToUtf16(strings.Text(i), units);
        const std::u16string_view text = units;
        const bool compressed = IsCompressible(text);
        const std::size_t unit = compressed ? 1 : 2;
        // The character count and flags must not be separated from the
        // first character: start the string in a new record when they do
        // not fit together.
        if (used() + 3 + (text.empty() ? 0 : unit) > kMaxRecordData)
            newContinue();
        if (i % bucketSize == 0)
            buckets.push_back({static_cast<std::uint32_t>(sink.Size()),
                               static_cast<std::uint16_t>(sink.Size() - recordStart)});
        sink.U16(static_cast<std::uint16_t>(text.size()));
        sink.U8(compressed ? 0 : kHighByte);
        std::size_t done = 0;
        while (done < text.size()) {
            std::size_t count = std::min(text.size() - done, (kMaxRecordData - used()) / unit);
            // Keep a surrogate pair together in one record.
            if (count > 0 && done + count < text.size() && text[done + count - 1] >= 0xD800 &&
                text[done + count - 1] < 0xDC00)
                --count;
            if (count == 0) {
                // A string continued in a CONTINUE record restates its
                // character width in one flag byte.
                newContinue();
                sink.U8(compressed ? 0 : kHighByte);
                continue;
            }
            Characters(sink, text.substr(done, count), compressed);
            done += count;
        }
    }
    closeRecord();
}

void ExtSst(ByteSink& sink, std::uint16_t bucketSize, const std::vector<SstBucket>& buckets)
{
    RecordHeader(sink, kExtSst, static_cast<std::uint16_t>(2 + 8 * buckets.size()));
    sink.U16(bucketSize);
    for (const SstBucket& bucket : buckets) {
        sink.U32(bucket.streamOffset);
        sink.U16(bucket.recordOffset);
        sink.U16(0);
    }
}

void DefColWidth(ByteSink& sink, std::uint16_t characters)
{
    RecordHeader(sink, kDefColWidth, 2);
    sink.U16(characters);
}

void ColInfo(ByteSink& sink, std::uint16_t firstColumn, std::uint16_t lastColumn, std::uint16_t width,
             std::uint16_t xf)
{
    RecordHeader(sink, kColInfo, 12);
    sink.U16(firstColumn);
    sink.U16(lastColumn);
    sink.U16(width);
    sink.U16(xf);
    sink.U16(0x0002); // visible, width set by the user, no outline
    sink.U16(0);
}

void Dimensions(ByteSink& sink, std::uint32_t firstRow, std::uint32_t endRow, std::uint16_t firstColumn,
                std::uint16_t endColumn)
{
    RecordHeader(sink, kDimensions, 14);
    sink.U32(firstRow);
    sink.U32(endRow);
    sink.U16(firstColumn);
    sink.U16(endColumn);
    sink.U16(0);
}

void Row(ByteSink& sink, std::uint16_t row, std::uint16_t firstColumn, std::uint16_t endColumn)
{
    RecordHeader(sink, kRow, 16);
    sink.U16(row);
    sink.U16(firstColumn);
    sink.U16(endColumn);
    sink.U16(0x00FF); // default height
    sink.U16(0);
    sink.U16(0);
    // Bit 8 is always set; bits 16..27 name the row's default XF.
    sink.U32(0x0100u | (static_cast<std::uint32_t>(kDefaultCellXf) << 16));
}

void LabelSst(ByteSink& sink, std::uint16_t row, std::uint16_t column, std::uint16_t xf, std::uint32_t sstIndex)
{
    RecordHeader(sink, kLabelSst, 10);
    sink.U16(row);
    sink.U16(column);
    sink.U16(xf);
    sink.U32(sstIndex);
}

void Window2(ByteSink& sink, bool selected)
{
    RecordHeader(sink, kWindow2, 18);
    // Grid lines, row and column headings, zero values, automatic grid
    // colour, outline symbols; the active sheet is also selected and shown.
    sink.U16(selected ? 0x06B6 : 0x00B6);
    sink.U16(0); // top row
    sink.U16(0); // left column
    sink.U32(64); // grid colour: automatic
    sink.U16(0);  // zoom in page break preview: default
    sink.U16(0);  // zoom in normal view: default
    sink.U32(0);
}

} // namespace orvex::biff
