#pragma once

#include "list/export/ExcelConnection.h"
#include "list/export/SqlStatement.h"
#include "list/export/XlsWorkbook.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <memory>
#include <string>
#include <vector>

namespace orvex {

/// The Excel database: takes the create and insert statements of the
/// export and writes an .xls workbook. Each table becomes a worksheet named
/// after it with the column names in its first row and one row per insert,
/// every cell as text. A table that outgrows a worksheet (65 536 rows)
/// continues on worksheets named table + "_2", "_3", …, each starting with
/// the names row again. Rows announced to belong together (KeepTogether)
/// go on one worksheet: when they do not fit on the current one, the next
/// one starts before them.
///
/// The workbook is built in memory and written on Close, all or nothing:
/// an existing file at the path is replaced only by a complete workbook,
/// and stays as it was when no table was created or the write fails.
class XlsDatabase : public ExcelConnection {
public:
    /// The longest text a cell or name may have, in characters.
    static constexpr std::size_t kMaxTextLength = 255;

    /// `faults` is a test's full disk for the workbooks (WriteFaults).
    /// `sheetRows` is the number of rows a worksheet takes, its names row
    /// included: all that one holds unless a test needs several worksheets
    /// from a few rows (at least 2, at most XlsWorkbook::kMaxRows).
    explicit XlsDatabase(WriteFaults* faults = nullptr, std::size_t sheetRows = XlsWorkbook::kMaxRows);

    OpenResult Open(const std::string& path) override;
    Failure Execute(const std::string& statement) override;
    void KeepTogether(std::size_t statements) override;
    Failure Close() override;

private:
    struct Table {
        std::string name;
        std::vector<std::string> columns;
        std::vector<std::string> upperColumns;
        std::size_t sheet = 0;     ///< the worksheet rows go to now
        int sheetNumber = 1;       ///< 1 for the first worksheet, 2 for "_2", …
    };

    Failure CreateTable(CreateTableStatement& create);
    Failure Insert(InsertStatement& insert);
    Table* FindTable(const std::string& name);
    bool SheetNameTaken(const std::string& name) const;
    std::string NextSheetName(Table& table);
    void StartSheet(Table& table, const std::string& sheetName);

    WriteFaults* faults_;
    std::size_t sheetRows_;
    /// Insert statements still to come of rows that belong together, and
    /// whether none of them has found its sheet yet.
    std::size_t together_ = 0;
    bool groupUnplaced_ = false;
    bool open_ = false;
    std::string path_;
    std::unique_ptr<XlsWorkbook> workbook_;
    std::vector<Table> tables_;
    std::vector<std::string> upperSheetNames_;
    std::vector<std::string> rowBuffer_;
};

} // namespace orvex
