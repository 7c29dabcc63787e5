/*
 * Turns a list into one CREATE TABLE statement and a run of INSERT statements sent through an
 * ExcelConnection. Export opens the connection, creates the table from the header captions,
 * inserts the rows in list order and closes. Cell texts are quoted first; one that is too long is
 * split, its first piece staying in the row and the others following as rows of their own.
 */
#include "list/export/ExcelExport.h"

#include "list/export/XlsDatabase.h"
#include "platform/Notifier.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace orvex {

namespace {

// All of these are ASCII, so removing them byte by byte cannot damage a multi-byte UTF-8
// character.
constexpr std::string_view kRemovedFromNames = "' [].()\n\r\\{},";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the replacement; otherwise the search would find the apostrophes just
        // inserted and never end.
        at += to.size();
    }
}

// Whether the first `length` code points of `text` end inside a doubled
// apostrophe. Pairs are matched from the left, as they were made: a piece
// always starts right after a complete pair, so an odd run of apostrophes at
// its end means the cut falls between the two of one pair.
bool EndsInsidePair(std::u32string_view piece)
{
    std::size_t run = 0;
    while (run < piece.size() && piece[piece.size() - 1 - run] == U'\'')
        ++run;
    return run % 2 == 1;
}

} // namespace

std::string ExcelExport::ColumnName(std::string_view caption)
{
    std::string name;
    name.reserve(caption.size());
    for (const char c : caption) {
        if (kRemovedFromNames.find(c) == std::string_view::npos)
            name += c;
    }
    return name;
}

std::string ExcelExport::QuoteCellText(std::string_view text)
{
    std::string quoted(text);
    if (quoted.find('\'') != std::string::npos)
        ReplaceAll(quoted, "'", "''");
    // Only the pair CR LF is replaced; a CR standing alone stays in the text.
    if (quoted.find('\r') != std::string::npos)
        ReplaceAll(quoted, "\r\n", "\n");
    return quoted;
}

std::vector<std::string> ExcelExport::SplitQuotedText(std::string_view quoted)
{
    // Up to 255 bytes are at most 255 code points: nothing to split.
    if (quoted.size() <= kMaxQuotedLength)
        return {std::string(quoted)};
    const std::u32string decoded = DecodeUtf8(quoted);
    std::u32string_view text = decoded;
    // The byte count overstates the length of non-ASCII text: 200 times "ä" is 400 bytes but 200
    // code points, and stays whole.
    if (text.size() <= kMaxQuotedLength)
        return {std::string(quoted)};
    std::vector<std::string> pieces;
    // 600 code points without apostrophes become pieces of 250, 250 and 100. The loop runs only
    // above 255, so even a cut of 251 leaves a remainder, and the last piece is never empty.
    while (text.size() > kMaxQuotedLength) {
        std::size_t cut = kPieceLength;
        // A piece ending in a single apostrophe of a pair would close the SQL text too early, so
        // the cut moves behind the second one. Three apostrophes at the end are a full pair and a
        // half, and move it; four do not.
        if (EndsInsidePair(text.substr(0, cut)))
            ++cut;
        pieces.push_back(EncodeUtf8(text.substr(0, cut)));
        text.remove_prefix(cut);
    }
    pieces.push_back(EncodeUtf8(text));
    return pieces;
}

std::string ExcelExport::CreateStatement(const std::string& tableName, const std::vector<std::string>& names)
{
    std::string statement = "CREATE TABLE " + tableName + " (";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            statement += ", ";
        statement += "[" + names[i] + "] TEXT";
    }
    return statement + ")";
}

std::string ExcelExport::InsertStatement(const std::string& tableName, const std::vector<std::string>& names,
                                         std::string_view values)
{
    std::string statement = "INSERT INTO " + tableName + " (";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            statement += ", ";
        statement += '[';
        statement += names[i];
        statement += ']';
    }
    statement += ") VALUES (";
    statement += values;
    return statement + ")";
}

// Position 1 of 3 with piece x gives '','x','': every column gets a value, so the list matches the
// column names of the insert statement. The piece must be quoted already.
std::string ExcelExport::ContinuationValues(std::size_t position, std::size_t count, std::string_view piece)
{
    std::string values;
    for (std::size_t i = 0; i < position; ++i)
        values += "'',";
    values += '\'';
    values += piece;
    values += '\'';
    for (std::size_t i = position + 1; i < count; ++i)
        values += ",''";
    return values;
}

int ExcelExport::Export(const ListReader& list, const std::string& path, const std::string& tableName,
                        ExcelConnection& connection, Notifier& notifier)
{
    const ExcelConnection::OpenResult open = connection.Open(path);
    if (open.status == ExcelConnection::OpenStatus::Error) {
        notifier.Inform(open.message);
        return -1;
    }
    if (open.status == ExcelConnection::OpenStatus::Refused) {
        // A refusal is not an error: nothing is reported, the result of Close is ignored and the
        // export counts as finished.
        connection.Close();
        return 0;
    }

    const int columnCount = std::max(0, list.GetColumnCount());
    std::vector<int> columns;
    std::vector<std::string> names;
    for (int p = 0; p < columnCount; ++p) {
        // Columns are kept in display order; names and the values of each row follow this same
        // order, which ties a value to its column.
        columns.push_back(list.GetColumnAtPosition(p));
        names.push_back(ColumnName(list.GetCellText(columns.back(), -1)));
    }
    if (auto error = connection.Execute(CreateStatement(tableName, names))) {
        notifier.Inform(*error);
        connection.Close();
        return -1;
    }

    // The start of the insert statement is the same for every row.
    const std::string prefix = InsertStatement(tableName, names, "");
    // Built with empty values, the statement ends in "VALUES ()"; dropping the last character
    // leaves it open for the values, and execute adds the parenthesis again.
    const std::string head = prefix.substr(0, prefix.size() - 1);
    std::string statement;
    // Display position and text of each piece that did not fit into the current row, in the order
    // in which they are to follow it.
    std::vector<std::pair<std::size_t, std::string>> continuations;
    const auto execute = [&](std::string_view values) {
        statement.assign(head);
        statement.append(values);
        statement += ')';
        // A failed insert is reported but neither stops the loop nor changes the return value.
        if (auto error = connection.Execute(statement))
            notifier.Inform(*error);
    };

    std::string values;
    const int rowCount = list.GetRowCount();
    for (int r = 0; r < rowCount; ++r) {
        values.clear();
        for (std::size_t p = 0; p < columns.size(); ++p) {
            const std::string quoted = QuoteCellText(list.GetCellText(columns[p], r));
            if (p > 0)
                values += ',';
            values += '\'';
            // Measured in bytes, which spares most short cells the decoding; SplitQuotedText
            // decides by code points and may still return a single piece.
            if (quoted.size() <= kMaxQuotedLength) {
                values += quoted;
            } else {
                std::vector<std::string> pieces = SplitQuotedText(quoted);
                values += pieces.front();
                for (std::size_t i = 1; i < pieces.size(); ++i)
                    continuations.emplace_back(p, std::move(pieces[i]));
            }
            values += '\'';
        }
        // Must come before the row itself is inserted, since the count covers the statements that
        // follow. A cell cut into three pieces announces 3: the row and two continuation rows.
        if (!continuations.empty())
            connection.KeepTogether(1 + continuations.size());
        execute(values);
        for (const auto& [position, piece] : continuations)
            execute(ContinuationValues(position, columns.size(), piece));
        // Emptied for the next row, which would otherwise repeat these pieces.
        continuations.clear();
    }

    // The workbook reaches the disk only now; a failure here loses the
    // whole export, so it is reported like any other.
    if (auto error = connection.Close()) {
        notifier.Inform(*error);
        return -1;
    }
    return 0;
}

int ExcelExport::Export(const ListReader& list, const std::string& path, const std::string& tableName,
                        Notifier& notifier)
{
    XlsDatabase database;
    return Export(list, path, tableName, database, notifier);
}

} // namespace orvex
