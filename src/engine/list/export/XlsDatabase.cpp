/*
 * Collects the rows of SQL statements in an in-memory workbook and saves it at the end. Open
 * checks the path and resets the state, Execute parses each statement and passes it to CreateTable
 * or Insert, and Close writes the file; Execute fails without an open connection. tables_ links
 * each table to the worksheet that takes its rows now, upperSheetNames_ holds the worksheet names
 * used so far, and KeepTogether, called before a group of inserts, steers where Insert changes
 * sheets.
 */
#include "list/export/XlsDatabase.h"

#include "list/export/SqlStatement.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ä" has two bytes and counts
// as one character.
std::size_t CharacterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The first code points of `utf8` that take at most `units` UTF-16 units.
std::string PrefixOfUnits(std::string_view utf8, std::size_t units)
{
    std::string out;
    std::size_t used = 0;
    for (const char32_t cp : DecodeUtf8(utf8)) {
        const std::size_t size = cp >= 0x10000 ? 2 : 1;
        // A surrogate pair is not split: with 3 units allowed and 2 used, a code point above
        // U+FFFF ends the prefix at 2.
        if (used + size > units)
            break;
        used += size;
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace

// The lower bound of 2 leaves room for the names row and one row of data.
XlsDatabase::XlsDatabase(WriteFaults* faults, std::size_t sheetRows)
    : faults_(faults), sheetRows_(std::clamp<std::size_t>(sheetRows, 2, XlsWorkbook::kMaxRows))
{
}

ExcelConnection::OpenResult XlsDatabase::Open(const std::string& path)
{
    // A workbook nobody could write later is refused now, with the reason,
    // as a database refuses a connection to a file it cannot create.
    const std::string folder = FolderOf(path);
    struct stat info {};
    std::string reason;
    // The first check that fails gives the reason. Creating a file takes write and search
    // permission on its folder; an existing file at the path is no obstacle.
    if (path.empty() || path.back() == '/')
        reason = "kein Dateiname angegeben";
    else if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        reason = "der Ordner " + folder + " ist nicht vorhanden";
    else if (access(folder.c_str(), W_OK | X_OK) != 0)
        reason = "keine Schreibberechtigung im Ordner " + folder;
    else if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        reason = "unter diesem Namen besteht ein Ordner";
    if (!reason.empty())
        return {OpenStatus::Error, "Die Arbeitsmappe " + path + " kann nicht angelegt werden: " + reason + "."};
    open_ = true;
    path_ = path;
    workbook_ = std::make_unique<XlsWorkbook>();
    tables_.clear();
    upperSheetNames_.clear();
    together_ = 0;
    groupUnplaced_ = false;
    return {OpenStatus::Connected, {}};
}

void XlsDatabase::KeepTogether(std::size_t statements)
{
    together_ = statements;
    // A single row needs no grouping; Insert clears the flag once it places the first row of the
    // group.
    groupUnplaced_ = statements > 1;
}

Failure XlsDatabase::Execute(const std::string& statement)
{
    if (!open_)
        return "Keine Verbindung zur Arbeitsmappe.";
    SqlStatement parsed;
    if (Failure error = ParseSqlStatement(statement, parsed))
        return error;
    if (auto* create = std::get_if<CreateTableStatement>(&parsed))
        return CreateTable(*create);
    return Insert(std::get<InsertStatement>(parsed));
}

Failure XlsDatabase::Close()
{
    if (!open_)
        return std::nullopt;
    // The connection ends whether or not the save succeeds: the workbook is moved out and freed on
    // return, and a second Close does nothing.
    open_ = false;
    std::unique_ptr<XlsWorkbook> workbook = std::move(workbook_);
    tables_.clear();
    // Without a table there is no worksheet, and a workbook without one is
    // no workbook: nothing is written and an existing file stays.
    if (workbook->SheetCount() == 0)
        return std::nullopt;
    if (const SaveResult failed = workbook->Save(path_, faults_))
        return "Die Arbeitsmappe " + path_ + " konnte nicht geschrieben werden: " + failed->reason;
    return std::nullopt;
}

XlsDatabase::Table* XlsDatabase::FindTable(const std::string& name)
{
    // Names are compared in upper case, so "Liste" and "LISTE" are one table. The pointer returned
    // is good until tables_ grows.
    const std::string upper = ToUpperAnsi(name);
    for (Table& table : tables_) {
        if (ToUpperAnsi(table.name) == upper)
            return &table;
    }
    return nullptr;
}

bool XlsDatabase::SheetNameTaken(const std::string& name) const
{
    return std::find(upperSheetNames_.begin(), upperSheetNames_.end(), ToUpperAnsi(name)) != upperSheetNames_.end();
}

std::string XlsDatabase::NextSheetName(Table& table)
{
    for (;;) {
        // The number stays in the table, so the next overflow counts on from it; numbers whose
        // names are taken are skipped.
        const std::string suffix = "_" + std::to_string(++table.sheetNumber);
        // Shortens the table name, not the suffix: at the limit of 31, a name of 31 letters keeps
        // 29 before "_2".
        const std::string name = PrefixOfUnits(table.name, XlsWorkbook::kMaxSheetName - suffix.size()) + suffix;
        if (!SheetNameTaken(name))
            return name;
    }
}

void XlsDatabase::StartSheet(Table& table, const std::string& sheetName)
{
    table.sheet = workbook_->AddSheet(sheetName, table.columns.size());
    upperSheetNames_.push_back(ToUpperAnsi(sheetName));
    // The names row goes in at once and counts towards sheetRows_, so a sheet without data has a
    // row count of 1.
    workbook_->AddRow(table.sheet, table.columns);
}

Failure XlsDatabase::CreateTable(CreateTableStatement& create)
{
    // Continuation sheets occupy names too: once table A has run on to "A_2", no table of that
    // name can be created. The checks come before the first change, so a refused statement leaves
    // the workbook as it was.
    if (FindTable(create.table) || SheetNameTaken(create.table))
        return "Die Tabelle '" + create.table + "' ist bereits vorhanden.";
    if (!XlsWorkbook::IsValidSheetName(create.table))
        return "Ungültiger Tabellenname '" + create.table +
               "': ein Tabellenblatt braucht 1 bis 31 Zeichen ohne : \\ / ? * [ ] und ohne Hochkomma am Anfang oder "
               "Ende.";
    if (create.columns.size() > XlsWorkbook::kMaxColumns)
        return "Zu viele Felder definiert: ein Tabellenblatt hat höchstens 256 Spalten.";
    Table table;
    table.name = create.table;
    for (const std::string& column : create.columns) {
        if (CharacterCount(column) > kMaxTextLength)
            return "Der Feldname '" + column.substr(0, 40) + "…' ist länger als 255 Zeichen.";
        std::string upper = ToUpperAnsi(column);
        if (std::find(table.upperColumns.begin(), table.upperColumns.end(), upper) != table.upperColumns.end())
            return "Das Feld '" + column + "' ist in der Tabelle mehrfach definiert.";
        table.upperColumns.push_back(std::move(upper));
    }
    table.columns = std::move(create.columns);
    tables_.push_back(std::move(table));
    StartSheet(tables_.back(), tables_.back().name);
    return std::nullopt;
}

Failure XlsDatabase::Insert(InsertStatement& insert)
{
    // This statement and those of its group still to come; a refused
    // statement counts too.
    const std::size_t rowsTogether = std::max<std::size_t>(1, together_);
    if (together_ > 0)
        --together_;
    Table* table = FindTable(insert.table);
    if (!table)
        return "Die Tabelle '" + insert.table + "' ist nicht vorhanden.";
    if (insert.values.size() != insert.columns.size())
        return "Die Anzahl der Werte (" + std::to_string(insert.values.size()) +
               ") stimmt nicht mit der Anzahl der Felder (" + std::to_string(insert.columns.size()) + ") überein.";
    // Columns the statement does not name keep an empty text, which AddRow stores as no cell.
    rowBuffer_.assign(table->columns.size(), std::string());
    std::vector<bool> given(table->columns.size(), false);
    for (std::size_t i = 0; i < insert.columns.size(); ++i) {
        // The export names the columns in table order; a search only when
        // they differ.
        std::size_t column = i;
        if (column >= table->columns.size() || insert.columns[i] != table->columns[column]) {
            const std::string upper = ToUpperAnsi(insert.columns[i]);
            const auto found = std::find(table->upperColumns.begin(), table->upperColumns.end(), upper);
            if (found == table->upperColumns.end())
                return "Das Feld '" + insert.columns[i] + "' ist in der Tabelle '" + table->name + "' nicht vorhanden.";
            column = static_cast<std::size_t>(found - table->upperColumns.begin());
        }
        if (given[column])
            return "Das Feld '" + insert.columns[i] + "' ist in der Anweisung mehrfach angegeben.";
        given[column] = true;
        // Bytes are at least as many as characters, so the count runs only for long values: 300
        // bytes of two-byte letters are 150 characters and pass.
        if (insert.values[i].size() > kMaxTextLength && CharacterCount(insert.values[i]) > kMaxTextLength)
            return "Der Wert für das Feld '" + insert.columns[i] + "' ist länger als 255 Zeichen.";
        rowBuffer_[column] = std::move(insert.values[i]);
    }
    // The first row of a group that does not fit takes the group to the
    // next sheet. A group longer than a sheet starts on a sheet of its own
    // and fills as many as it needs.
    const std::size_t rows = workbook_->RowCount(table->sheet);
    // With sheetRows_ 10 and 8 rows present, a group of 3 moves on, as 8 + 3 > 10; its later rows
    // need only 1 each. A sheet holding just its names row (rows is 1) is kept even for a group
    // too long for it, since moving on would leave it without data.
    const std::size_t needed = groupUnplaced_ ? rowsTogether : 1;
    groupUnplaced_ = false;
    if (rows >= sheetRows_ || (rows > 1 && rows + needed > sheetRows_))
        StartSheet(*table, NextSheetName(*table));
    workbook_->AddRow(table->sheet, rowBuffer_);
    return std::nullopt;
}

} // namespace orvex
