#pragma once

#include "list/export/ExcelConnection.h"
#include "list/export/ListReader.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Notifier;

/// Writes a list as a table of an Excel workbook through create and insert
/// statements: one column per display position, named after its header
/// caption, and one row per list row, every cell as text. A cell longer than
/// a database text takes is split over continuation rows that follow its
/// row; the connection hears that the row and they belong together.
class ExcelExport {
public:
    /// The longest quoted cell text that goes into one statement value, and
    /// the length of the pieces a longer one is cut into.
    static constexpr std::size_t kMaxQuotedLength = 255;
    static constexpr std::size_t kPieceLength = 250;

    /// Exports `list` into a new workbook at `path` with the table
    /// `tableName`, through `connection`. Returns 0 when the export ran to
    /// its end (also when the connection was refused without an error), -1
    /// when an error ended it. Every error message reaches the user through
    /// `notifier`; an error on one row skips that row and goes on.
    static int Export(const ListReader& list, const std::string& path, const std::string& tableName,
                      ExcelConnection& connection, Notifier& notifier);

    /// The same into an .xls workbook written by XlsDatabase.
    static int Export(const ListReader& list, const std::string& path, const std::string& tableName,
                      Notifier& notifier);

    /// The column name for a header caption: the caption without
    /// apostrophes, blanks, "[", "]", ".", "(", ")", LF, CR, backslash, "{",
    /// "}" and ",".
    static std::string ColumnName(std::string_view caption);

    /// A cell text as it stands between the apostrophes of a value: every
    /// apostrophe doubled, CR LF turned into LF. A double quote stays as it
    /// is.
    static std::string QuoteCellText(std::string_view text);

    /// Splits a quoted text of more than kMaxQuotedLength characters into
    /// pieces of kPieceLength characters (one more where the cut would part
    /// a doubled apostrophe) and a last piece of at most kMaxQuotedLength.
    /// A shorter text comes back as the only piece. Characters are Unicode
    /// code points of the UTF-8 text.
    static std::vector<std::string> SplitQuotedText(std::string_view quoted);

    static std::string CreateStatement(const std::string& tableName, const std::vector<std::string>& names);
    /// `values` is the value list without its parentheses.
    static std::string InsertStatement(const std::string& tableName, const std::vector<std::string>& names,
                                       std::string_view values);
    /// The value list of a continuation row: `piece` at display position
    /// `position` of `count`, empty texts elsewhere.
    static std::string ContinuationValues(std::size_t position, std::size_t count, std::string_view piece);
};

} // namespace orvex
