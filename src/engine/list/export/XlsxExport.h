#pragma once

#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

class Notifier;

/// How the cells of a column go into an Office Open XML workbook.
enum class XlsxCellKind {
    Text,
    /// A whole number: the leading digits of the text ("12." is 12); a text
    /// without leading digits is written as text.
    Number,
    /// A date "TT.MM.JJJJ" (also "T.M.JJJJ"), written as a date cell shown
    /// as TT.MM.JJJJ; any other text is written as text.
    Date,
};

struct XlsxColumn {
    std::string caption;
    XlsxCellKind kind = XlsxCellKind::Text;
};

/// A typed table for an .xlsx workbook: its columns and the text of every
/// cell, row by row (0-based, captions not counted).
struct XlsxTable {
    std::string sheetName;
    std::vector<XlsxColumn> columns;
    std::size_t rowCount = 0;
    std::function<std::string(std::size_t row, std::size_t column)> cell;
};

/// A sheet holds this many rows, the caption row included.
inline constexpr std::size_t kXlsxSheetRows = 1048576;
/// A cell holds this many characters; longer values are cut.
inline constexpr std::size_t kXlsxCellCharacters = 32767;

/// Writes `table` as an Office Open XML workbook (.xlsx) at `path` with
/// libxlsxwriter: the captions in bold in the first row, frozen and with an
/// autofilter, then one row per table row; a table longer than a sheet
/// continues on sheets named sheetName_2, _3, ... with the captions again.
/// Column widths follow the longest value of each column (ColumnWidths).
/// The file is written so that a failure keeps what was there before.
///
/// The workbook is built in a scratch file in `tempFolder` (libxlsxwriter
/// keeps its sheets there too) before it takes the place of `path`.
///
/// Empty when written; otherwise the file, why not and the message for the
/// user. Values longer than a cell takes are cut and `notifier` tells the
/// user how many. `faults` is a test's full disk (WriteFaults).
SaveResult ExportXlsx(const XlsxTable& table, const std::string& path, const std::string& tempFolder,
                      Notifier& notifier, WriteFaults* faults = nullptr);

} // namespace orvex
