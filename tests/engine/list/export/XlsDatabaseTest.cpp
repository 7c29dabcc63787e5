/*
 * Checks the parser that turns statement text into create and insert statements, and the database
 * that runs such statements and leaves an .xls workbook behind. Workbook tests open a path,
 * execute statements and close the database before an independent reader looks at the file, since
 * the workbook is written on closing. A Failure is empty on success and otherwise holds the
 * message, so ASSERT_FALSE around a call means that it worked. Refusals are mostly matched by a
 * part of their German message, which leaves the rest of the wording free to change.
 */
#include "list/export/XlsDatabase.h"

#include "list/export/SqlStatement.h"
#include "support/TempDir.h"
#include "support/XlrdReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Covers bare and bracketed names, keywords in either case and uneven spacing. The same variable
// takes both results, so std::get also checks that the second parse replaced the first kind of
// statement; it throws on the wrong one.
TEST(SqlStatement, ParsesTheExportsStatements)
{
    SqlStatement statement;
    Failure error = ParseSqlStatement("CREATE TABLE OrvexTallimar ([Nr] TEXT, [GrößeKB] TEXT)", statement);
    ASSERT_FALSE(error) << *error;
    const auto& create = std::get<CreateTableStatement>(statement);
    EXPECT_EQ(create.table, "OrvexTallimar");
    EXPECT_EQ(create.columns, (Texts{"Nr", "GrößeKB"}));

    // Inside quotes a doubled apostrophe stands for one, so '''' is a single apostrophe and '' the
    // empty text. The comma and the parenthesis in the last value are quoted and must not end the
    // value or the list.
    error = ParseSqlStatement("insert into [Orvex Tallimar] ( [A],B )values('O''Neil' , '''','',"
                              "'a,b)''c')",
                              statement);
    ASSERT_FALSE(error) << *error;
    const auto& insert = std::get<InsertStatement>(statement);
    EXPECT_EQ(insert.table, "Orvex Tallimar");
    EXPECT_EQ(insert.columns, (Texts{"A", "B"}));
    EXPECT_EQ(insert.values, (Texts{"O'Neil", "'", "", "a,b)'c"}));
}

// Each statement breaks one rule and must be refused with a message that names it. An empty
// statement gets the same answer as an unknown command.
TEST(SqlStatement, RefusesWhatItCannotParse)
{
    const struct {
        const char* statement;
        const char* messagePart;
    } cases[] = {
        {"CREATE TABLE T ()", "keine Felder"},
        {"CREATE TABLE T ([] TEXT)", "leerer Name"},
        {"CREATE TABLE T ([A] INTEGER)", "TEXT"},
        {"CREATE TABLE T ([A TEXT)", "']'"},
        {"CREATE TABLE T ([A] TEXT", "')'"},
        {"CREATE TABLE ([A] TEXT)", "Tabellenname"},
        {"CREATE T ([A] TEXT)", "TABLE"},
        {"INSERT INTO T ([A]) VALUES ('x)", "schließendes Hochkomma"},
        {"INSERT INTO T ([A]) VALUES (x)", "Hochkommas"},
        {"INSERT INTO T ([A]) ('x')", "VALUES"},
        {"INSERT INTO T ([A]) VALUES ('x') extra", "Ende der Anweisung"},
        {"DROP TABLE T", "CREATE TABLE oder INSERT INTO"},
        {"", "CREATE TABLE oder INSERT INTO"},
    };
    for (const auto& c : cases) {
        SqlStatement statement;
        const Failure error = ParseSqlStatement(c.statement, statement);
        // Must stop the test here, because the next line reads the message, which exists only
        // after a refusal.
        ASSERT_TRUE(error) << c.statement;
        EXPECT_NE(error->find(c.messagePart), std::string::npos) << c.statement << " → " << *error;
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and an
// unopened database.
class XlsDatabaseTest : public ::testing::Test {
protected:
    Failure Run(const std::string& statement) { return database.Execute(statement); }
    // Reads the workbook at the fixture's path, so the database must be closed first. It uses
    // EXPECT because the ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    nlohmann::json Written()
    {
        auto read = test::ReadWithXlrd(path);
        EXPECT_FALSE(read.contains("error")) << read["error"];
        return read;
    }

    // The order of the members matters: path is built from dir, and the database is destroyed
    // before the folder it writes to.
    test::TempDir dir;
    std::string path = dir.File("mappe.xls");
    XlsDatabase database;
};

// Sheets come in the order in which their tables were created. The second insert names [c] before
// [a] and leaves out [B], yet reads back as "eins", "", "drei" in the order of the table's
// columns.
TEST_F(XlsDatabaseTest, TablesBecomeSheetsWithTheNamesRowFirst)
{
    ASSERT_EQ(database.Open(path).status, ExcelConnection::OpenStatus::Connected);
    ASSERT_FALSE(Run("CREATE TABLE Liste ([A] TEXT, [B] TEXT, [C] TEXT)"));
    ASSERT_FALSE(Run("INSERT INTO Liste ([A], [B], [C]) VALUES ('1','zwei','')"));
    // Names are matched without regard to case and in any order; a column
    // left out stays empty.
    ASSERT_FALSE(Run("INSERT INTO liste ([c], [a]) VALUES ('drei','eins')"));
    ASSERT_FALSE(Run("CREATE TABLE Zweite ([X] TEXT)"));
    ASSERT_FALSE(Run("INSERT INTO Zweite ([X]) VALUES ('x')"));
    ASSERT_FALSE(database.Close());

    const auto read = Written();
    ASSERT_EQ(read["sheets"].size(), 2u);
    EXPECT_EQ(read["sheets"][0]["name"], "Liste");
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]),
              (std::vector<Texts>{{"A", "B", "C"}, {"1", "zwei", ""}, {"eins", "", "drei"}}));
    EXPECT_EQ(test::SheetTexts(read["sheets"][1]), (std::vector<Texts>{{"X"}, {"x"}}));
}

// All refusals run on one open database that already holds the table T. A refused statement must
// neither end the connection nor leave a trace, which the valid insert and the read at the end
// confirm.
TEST_F(XlsDatabaseTest, RefusesStatementsTheTableCannotTake)
{
    ASSERT_EQ(database.Open(path).status, ExcelConnection::OpenStatus::Connected);
    ASSERT_FALSE(Run("CREATE TABLE T ([A] TEXT, [B] TEXT)"));
    std::string columns = "[C0] TEXT";
    // Together with C0 this makes 257 columns, one more than a sheet can hold.
    for (int i = 1; i < 257; ++i)
        columns += ", [C" + std::to_string(i) + "] TEXT";
    // In the second case the last name differs from the first only in the case of its G, so the
    // clash is certain however "GRÖSSE" is compared with them.
    const struct {
        std::string statement;
        const char* messagePart;
    } cases[] = {
        {"CREATE TABLE U ([Name] TEXT, [NAME] TEXT)", "mehrfach definiert"},
        {"CREATE TABLE U ([Größe] TEXT, [GRÖSSE] TEXT, [größe] TEXT)", "mehrfach definiert"},
        {"CREATE TABLE t ([A] TEXT)", "bereits vorhanden"},
        {"CREATE TABLE [a:b] ([A] TEXT)", "Tabellenname"},
        {"CREATE TABLE U (" + columns + ")", "256 Spalten"},
        {"INSERT INTO Fehlt ([A]) VALUES ('x')", "nicht vorhanden"},
        {"INSERT INTO T ([Z]) VALUES ('x')", "'Z'"},
        {"INSERT INTO T ([A], [B]) VALUES ('x')", "Anzahl der Werte"},
        {"INSERT INTO T ([A], [a]) VALUES ('x','y')", "mehrfach angegeben"},
        {"INSERT INTO T ([A]) VALUES ('" + std::string(256, 'x') + "')", "255 Zeichen"},
    };
    for (const auto& c : cases) {
        const auto error = Run(c.statement);
        ASSERT_TRUE(error) << c.statement;
        EXPECT_NE(error->find(c.messagePart), std::string::npos) << c.statement << " → " << *error;
    }
    // 255 characters of two bytes each are still one text.
    std::string umlauts;
    // This makes 510 bytes but 255 characters, which is the most a text may have; a limit counted
    // in bytes would refuse it.
    for (int i = 0; i < 255; ++i)
        umlauts += "ü";
    EXPECT_FALSE(Run("INSERT INTO T ([A]) VALUES ('" + umlauts + "')"));
    ASSERT_FALSE(database.Close());
    const auto read = Written();
    ASSERT_EQ(read["sheets"].size(), 1u) << "refused tables leave no sheet";
    // Only the names row and the one valid insert are there, so the refused inserts added no rows
    // either.
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), (std::vector<Texts>{{"A", "B"}, {umlauts, ""}}));
}

TEST_F(XlsDatabaseTest, RowsPastASheetContinueOnNumberedSheets)
{
    // A 31-character table name leaves room for the suffix by losing its
    // end; a sheet named like a continuation sheet pushes the number on.
    const std::string table = "T234567890123456789012345678901";
    // The suffix "_2" needs two of the 31 characters a sheet name may have, which leaves 29. With
    // the suffix the name has 31 again.
    const std::string base = table.substr(0, 29);
    ASSERT_EQ(database.Open(path).status, ExcelConnection::OpenStatus::Connected);
    ASSERT_FALSE(Run("CREATE TABLE " + base + "_2 ([Q] TEXT)"));
    ASSERT_FALSE(Run("CREATE TABLE " + table + " ([N] TEXT, [M] TEXT)"));
    // 131073 rows: two sheets filled with 65535 data rows each, and three rows on a third.
    const int rows = 2 * 65535 + 3;
    for (int i = 0; i < rows; ++i)
        ASSERT_FALSE(Run("INSERT INTO " + table + " ([N], [M]) VALUES ('" + std::to_string(i) + "','x')"));
    ASSERT_FALSE(database.Close());

    const auto read = Written();
    ASSERT_EQ(read["sheets"].size(), 4u);
    // The first table already holds the name ending in "_2", so the continuation sheets are
    // numbered 3 and 4.
    const std::string names[] = {base + "_2", table, base + "_3", base + "_4"};
    // The sizes include the names row of each sheet: 0 + 1, twice 65535 + 1, and 3 + 1.
    const int sizes[] = {1, 65536, 65536, 4};
    // Counts on across the sheets, so a row lost, doubled or swapped at a sheet boundary shows at
    // once.
    int next = 0;
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(read["sheets"][s]["name"], names[s]);
        EXPECT_EQ(read["sheets"][s]["nrows"], sizes[s]);
        if (s == 0)
            continue;
        const auto texts = test::SheetTexts(read["sheets"][s]);
        EXPECT_EQ(texts[0], (Texts{"N", "M"})) << "names row on sheet " << s;
        for (std::size_t r = 1; r < texts.size(); ++r, ++next)
            ASSERT_EQ(texts[r][0], std::to_string(next)) << "sheet " << s << " row " << r;
    }
    EXPECT_EQ(next, rows);
}

TEST_F(XlsDatabaseTest, RowsThatBelongTogetherShareASheet)
{
    // Sheets of four rows, three after the names row.
    XlsDatabase small(nullptr, 4);
    ASSERT_EQ(small.Open(path).status, ExcelConnection::OpenStatus::Connected);
    ASSERT_FALSE(small.Execute("CREATE TABLE T ([A] TEXT)"));
    // Expects the insert to succeed; the refused insert further down therefore calls Execute
    // directly.
    const auto insert = [&](const std::string& value) {
        EXPECT_FALSE(small.Execute("INSERT INTO T ([A]) VALUES ('" + value + "')")) << value;
    };
    // These two leave one free row on the first sheet.
    insert("a");
    insert("b");
    // Two rows together do not fit beside a and b: a new sheet takes them.
    small.KeepTogether(2);
    // The group moves as a whole: c1 would still fit beside a and b, but c2 would not.
    insert("c1");
    insert("c2");
    // A refused first row leaves the rest of its group together.
    small.KeepTogether(3);
    // The refused row uses up its place in the group of three, so two are left. The second sheet
    // has one free row, too few for both, and d2 and d3 start a new one.
    EXPECT_TRUE(small.Execute("INSERT INTO T ([Fehlt]) VALUES ('x')"));
    insert("d2");
    insert("d3");
    // Five rows together fit on no sheet: they start on a sheet of their
    // own and fill the next one, without an empty sheet on the way.
    small.KeepTogether(5);
    // One row is free beside d2 and d3, but the group begins on a fresh sheet. Its three rows take
    // e1 to e3, and e4 and e5 go on the next.
    for (const char* value : {"e1", "e2", "e3", "e4", "e5"})
        insert(value);
    // The group of five is used up, so f is placed like a single row and takes the last free row
    // beside e4 and e5.
    insert("f");
    ASSERT_FALSE(small.Close());

    const auto read = Written();
    std::vector<std::vector<Texts>> sheets;
    for (const auto& sheet : read["sheets"])
        sheets.push_back(test::SheetTexts(sheet));
    EXPECT_EQ(sheets, (std::vector<std::vector<Texts>>{
                          {{"A"}, {"a"}, {"b"}},
                          {{"A"}, {"c1"}, {"c2"}},
                          {{"A"}, {"d2"}, {"d3"}},
                          {{"A"}, {"e1"}, {"e2"}, {"e3"}},
                          {{"A"}, {"e4"}, {"e5"}, {"f"}},
                      }));
}

// Three attempts go to the same path: one without a table, one that fails while writing and one
// that succeeds. Only the last may change the file.
TEST_F(XlsDatabaseTest, TheOldFileStaysUntilANewWorkbookIsComplete)
{
    const std::string old = dir.Write("mappe.xls", "alte Mappe");
    {
        SCOPED_TRACE("no table created");
        ASSERT_EQ(database.Open(path).status, ExcelConnection::OpenStatus::Connected);
        EXPECT_TRUE(Run("CREATE TABLE T ()"));
        // Closing without any table is no error, but it writes no workbook, so the old content
        // stays.
        EXPECT_FALSE(database.Close());
        EXPECT_EQ(test::ReadFile(path), "alte Mappe");
    }
    {
        SCOPED_TRACE("the disk fills up");
        // Declared before the database that gets its address, so it is still there when the
        // database is destroyed.
        WriteFaults faults(3);
        XlsDatabase fullDisk(&faults);
        ASSERT_EQ(fullDisk.Open(path).status, ExcelConnection::OpenStatus::Connected);
        ASSERT_FALSE(fullDisk.Execute("CREATE TABLE T ([A] TEXT)"));
        // The statements succeed and the full disk shows only here, so a caller must check the
        // result of Close to know whether the workbook exists.
        const Failure error = fullDisk.Close();
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, "Die Arbeitsmappe " + path + " konnte nicht geschrieben werden: " + FileErrorReason(ENOSPC));
        EXPECT_EQ(test::ReadFile(path), "alte Mappe");
    }
    {
        SCOPED_TRACE("a complete workbook replaces it");
        // The same database object is opened again after its earlier Close, and the table T can be
        // created because the first attempt left none.
        ASSERT_EQ(database.Open(path).status, ExcelConnection::OpenStatus::Connected);
        ASSERT_FALSE(Run("CREATE TABLE T ([A] TEXT)"));
        ASSERT_FALSE(database.Close());
        EXPECT_EQ(test::SheetTexts(Written()["sheets"][0]), (std::vector<Texts>{{"A"}}));
    }
}

// A path is refused on opening, before any statement runs: in a missing folder, on a folder
// itself, and with a trailing slash that leaves no file name.
TEST_F(XlsDatabaseTest, OpenRefusesPlacesNoWorkbookCanBeWritten)
{
    const struct {
        std::string path;
        const char* messagePart;
    } cases[] = {
        {dir.File("fehlt/mappe.xls"), "nicht vorhanden"},
        {dir.Path(), "Ordner"},
        {dir.Path() + "/", "kein Dateiname"},
    };
    for (const auto& c : cases) {
        const auto result = database.Open(c.path);
        EXPECT_EQ(result.status, ExcelConnection::OpenStatus::Error) << c.path;
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
    }
    // None of the three failed attempts may leave the database connected, so a statement that is
    // otherwise valid is refused.
    EXPECT_TRUE(database.Execute("CREATE TABLE T ([A] TEXT)")) << "no statements without a connection";
}

} // namespace
} // namespace orvex
