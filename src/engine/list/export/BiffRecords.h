#pragma once

#include "list/export/ByteSink.h"
#include "list/export/SharedStringTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::biff {

/// Record numbers of the BIFF8 records the workbook writer emits.
enum RecordId : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kRow = 0x0208,
    kLabelSst = 0x00FD,
    kWindow2 = 0x023E,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
};

/// The most data bytes one BIFF8 record may carry; longer data continues in
/// CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

/// Substream kinds of a BOF record.
enum class SubstreamType : std::uint16_t { WorkbookGlobals = 0x0005, Worksheet = 0x0010 };

/// XF indexes the writer sets up: 0..14 style XFs, 15 the default cell XF,
/// 16 the cell XF with the "@" (text) number format used for every cell.
inline constexpr std::uint16_t kDefaultCellXf = 15;
inline constexpr std::uint16_t kTextCellXf = 16;
/// Built-in number format 49 is "@", text.
inline constexpr std::uint16_t kTextFormat = 49;

/// Where a run of shared strings starts, for the EXTSST index: the stream
/// offset of the string and its offset inside the record that holds it
/// (counted from the record header).
struct SstBucket {
    std::uint32_t streamOffset = 0;
    std::uint16_t recordOffset = 0;
};

/// Writes a record header: number and data length. A record's data may be
/// patched until the next record begins (the SST patches its lengths), so
/// the header first settles everything before it in the sink.
void RecordHeader(ByteSink& sink, std::uint16_t id, std::uint16_t length);

/// True when every unit fits in one byte, so that the string can be stored
/// in the compressed (8-bit) form.
bool IsCompressible(std::u16string_view text);

/// A string with a one-byte character count (ShortXLUnicodeString).
void ShortUnicodeString(ByteSink& sink, std::u16string_view text);

/// Size in bytes of ShortUnicodeString(text).
std::size_t ShortUnicodeStringSize(std::u16string_view text);

void Bof(ByteSink& sink, SubstreamType type);
void Eof(ByteSink& sink);
/// CODEPAGE 1200: the workbook's strings are Unicode.
void Codepage(ByteSink& sink);
/// WINDOW1: the workbook window with its sheet tabs, first sheet active.
void Window1(ByteSink& sink);
/// DATEMODE: the 1900 date system.
void DateMode(ByteSink& sink);
/// FONT: a regular font of `heightTwips` named `name`.
void Font(ByteSink& sink, std::uint16_t heightTwips, std::u16string_view name);
/// XF for a cell style (index 0..14); `fontIndex` its font.
void StyleXf(ByteSink& sink, std::uint16_t fontIndex);
/// XF for cells derived from the Normal style with number format `formatIndex`.
void CellXf(ByteSink& sink, std::uint16_t formatIndex);
/// STYLE: the built-in "Normal" style on XF 0.
void NormalStyle(ByteSink& sink);
/// BOUNDSHEET for a visible worksheet whose BOF record stands at
/// `streamOffset`.
void BoundSheet(ByteSink& sink, std::uint32_t streamOffset, std::u16string_view name);
/// COUNTRY: Germany for both the user interface and the system settings.
void Country(ByteSink& sink);
/// SST of the strings of `strings` with as many CONTINUE records as they
/// need. Fills `buckets` with the start of every `bucketSize`-th string for
/// the EXTSST record.
void Sst(ByteSink& sink, const SharedStringTable& strings, std::uint16_t bucketSize, std::vector<SstBucket>& buckets);
/// EXTSST: the index into the SST written by Sst.
void ExtSst(ByteSink& sink, std::uint16_t bucketSize, const std::vector<SstBucket>& buckets);
/// Strings per EXTSST bucket for `uniqueCount` strings: at least 8 and no
/// more than 128 buckets.
std::uint16_t ExtSstBucketSize(std::size_t uniqueCount);

/// DEFCOLWIDTH in characters.
void DefColWidth(ByteSink& sink, std::uint16_t characters);
/// COLINFO: columns firstColumn..lastColumn are `width` 1/256 of the width
/// of "0" in the default font wide, a width set by the user, with `xf` as
/// the format of their empty cells.
void ColInfo(ByteSink& sink, std::uint16_t firstColumn, std::uint16_t lastColumn, std::uint16_t width,
             std::uint16_t xf);
/// DIMENSIONS: first used row and one past the last, same for columns.
void Dimensions(ByteSink& sink, std::uint32_t firstRow, std::uint32_t endRow, std::uint16_t firstColumn,
                std::uint16_t endColumn);
/// ROW: row `row` with cells in columns firstColumn..endColumn-1, default height.
void Row(ByteSink& sink, std::uint16_t row, std::uint16_t firstColumn, std::uint16_t endColumn);
/// LABELSST: a text cell showing shared string `sstIndex`.
void LabelSst(ByteSink& sink, std::uint16_t row, std::uint16_t column, std::uint16_t xf, std::uint32_t sstIndex);
/// WINDOW2 of a worksheet; `selected` marks the active sheet tab.
void Window2(ByteSink& sink, bool selected);

} // namespace orvex::biff
