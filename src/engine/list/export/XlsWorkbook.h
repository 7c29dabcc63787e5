#pragma once

#include "list/export/ByteSink.h"
#include "list/export/ColumnWidths.h"
#include "list/export/SharedStringTable.h"
#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// An Excel 97-2003 (BIFF8) workbook of text cells, built in memory and
/// written as an .xls file. Every cell is a shared string with the text
/// number format; empty texts leave the cell empty. Each column is as wide
/// as its texts need (ColumnWidths). The cells are kept as
/// string numbers and the strings once each; the file's records are made
/// only while it is written, and go to the disk as they are made.
class XlsWorkbook {
public:
    /// Rows and columns one BIFF8 worksheet can hold.
    static constexpr std::size_t kMaxRows = 65536;
    static constexpr std::size_t kMaxColumns = 256;
    /// Characters a sheet name may have.
    static constexpr std::size_t kMaxSheetName = 31;
    /// UTF-16 units a cell text may have.
    static constexpr std::size_t kMaxTextUnits = 32767;

    /// Adds a worksheet of `columnCount` columns (1..kMaxColumns) and returns
    /// its index. The name is not checked here; see IsValidSheetName.
    std::size_t AddSheet(std::string_view name, std::size_t columnCount);

    /// Appends a row to `sheet`. Missing cells at the end stay empty; cells
    /// beyond the sheet's column count, texts longer than kMaxTextUnits and
    /// rows beyond kMaxRows are refused (false).
    bool AddRow(std::size_t sheet, std::span<const std::string> cells);

    std::size_t SheetCount() const { return sheets_.size(); }
    std::size_t RowCount(std::size_t sheet) const;

    /// The BIFF8 "Workbook" stream: workbook globals, then the worksheets.
    std::vector<std::uint8_t> WorkbookStream() const;
    /// The same stream handed to `output` in pieces as it is made; false
    /// when the output refused a piece.
    bool WriteWorkbookStream(const ByteSink::Output& output) const;

    /// Writes the workbook as an OLE2 .xls file at `path`: all or nothing,
    /// an existing file is replaced only once the new one is complete.
    /// Empty when written, otherwise the file and why not; `faults` is a
    /// test's full disk (WriteFaults).
    SaveResult Save(const std::string& path, WriteFaults* faults = nullptr) const;

    /// Whether Excel accepts `name` (UTF-8) as a sheet name: 1..31
    /// characters, none of : \ / ? * [ ], not beginning or ending with an
    /// apostrophe.
    static bool IsValidSheetName(std::string_view name);

private:
    struct Sheet {
        std::u16string name;
        std::size_t columns = 0;
        std::size_t rows = 0;
        ColumnWidths widths;
        /// Shared string index per cell, row by row; kNoCell for an empty cell.
        std::vector<std::uint32_t> cells;
    };
    static constexpr std::uint32_t kNoCell = 0xFFFFFFFFu;

    void WriteGlobals(ByteSink& sink, const std::vector<std::uint32_t>& sheetOffsets) const;
    void WriteSheet(ByteSink& sink, const Sheet& sheet, bool selected) const;
    std::vector<std::uint32_t> SheetOffsets() const;
    void WriteStream(ByteSink& sink) const;

    std::vector<Sheet> sheets_;
    SharedStringTable strings_;
};

} // namespace orvex
