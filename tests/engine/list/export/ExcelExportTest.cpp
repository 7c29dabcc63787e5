/*
 * Runs ExcelExport against a FakeList and a RecordingConnection and compares the statements that
 * arrive. Name cleaning, quoting and splitting are checked on their own first, then as Export
 * combines them. Export opens the connection with the path, creates the table, inserts the rows,
 * continuing long cells on further rows, and closes. Failure texts go to the notifier, and the
 * step that failed decides whether the result is 0 or -1.
 */
#include "list/export/ExcelExport.h"

#include "FakeList.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::FakeList;
using Texts = std::vector<std::string>;

// Records every call; answers from preset results.
class RecordingConnection : public ExcelConnection {
public:
    // Left as it is, this counts as an opened connection: the tests that do not set it expect
    // statements to arrive.
    OpenResult openResult;
    std::deque<Failure> executeResults; ///< consumed in order; success once empty
    Failure closeResult;

    Texts statements;
    /// Each KeepTogether: the statements executed before it, and its count.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    std::string openedPath;
    int closes = 0;

    OpenResult Open(const std::string& path) override
    {
        openedPath = path;
        return openResult;
    }
    Failure Execute(const std::string& statement) override
    {
        // Recorded before the result is chosen, so a failed statement counts too; the error tests
        // rely on that when they count statements.
        statements.push_back(statement);
        if (executeResults.empty())
            return std::nullopt;
        auto result = executeResults.front();
        executeResults.pop_front();
        return result;
    }
    // The number of statements so far is also the index of the group's first one, as Export
    // announces a group before sending it. {1, 4} stands for statements 1 to 4, after the CREATE
    // TABLE at 0.
    void KeepTogether(std::size_t count) override { groups.emplace_back(statements.size(), count); }
    Failure Close() override
    {
        ++closes;
        return closeResult;
    }
};

std::string Repeat(std::string_view piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The statements put the name between square brackets, so brackets inside it have to go. Blanks,
// parentheses, dots, braces, commas, apostrophes, backslashes and line breaks are dropped too,
// while hyphens and umlauts stay. A caption of one blank leaves an empty name.
TEST(ExcelExport, ColumnNamesLoseTheCharactersADatabaseNameCannotHold)
{
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"Größe (KB)", "GrößeKB"},
        {"Datei-Name", "Datei-Name"},
        {"O'Neil [a].{b},\\c", "ONeilabc"},
        {"zwei\r\nZeilen", "zweiZeilen"},
        {"Nr.", "Nr"},
        {" ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelExport::ColumnName(c.caption), c.name) << c.caption;
}

// The result is only the inside of the literal; the statement adds the enclosing apostrophes.
// Doubling keeps an apostrophe in the text from ending the literal early. Of the line breaks only
// CR LF changes, to LF.
TEST(ExcelExport, QuotingDoublesApostrophesAndKeepsDoubleQuotes)
{
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"O'Neil", "O''Neil"},
        {"''", "''''"},
        // A double quote reaches the workbook as it was, with no
        // apostrophe put in front of it.
        {"24\" Monitor", "24\" Monitor"},
        {"a\"'b", "a\"''b"},
        {"zwei\r\nZeilen\r\n", "zwei\nZeilen\n"},
        {"nur\rCR", "nur\rCR"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelExport::QuoteCellText(c.text), c.quoted) << c.text;
}

// The input is already quoted. Up to 255 characters stay whole; a longer text is cut after 250, or
// after 251 where a doubled apostrophe lies across the cut. Parted, each half would be a single
// apostrophe and would break the literal it stands in.
TEST(ExcelExport, LongQuotedTextsSplitIntoPieces)
{
    const std::string a250 = Repeat("a", 250);
    // Apostrophes at 0-based positions 249 and 250 form one doubled
    // apostrophe: a cut after 250 characters would part them.
    const std::string pairAtCut = Repeat("a", 249) + "''" + Repeat("b", 100);
    // A pair at 248 and 249 ends exactly at the cut: no move.
    const std::string pairBeforeCut = Repeat("a", 248) + "''" + Repeat("b", 100);
    // Four apostrophes (two pairs) at 247..250: the cut after 250 would
    // part the second pair.
    const std::string twoPairsAtCut = Repeat("a", 247) + "''''" + Repeat("b", 100);
    const struct {
        const char* why;
        std::string quoted;
        Texts pieces;
    } cases[] = {
        {"255 characters stay whole", Repeat("x", 255), {Repeat("x", 255)}},
        {"256 characters", Repeat("x", 256), {Repeat("x", 250), "xxxxxx"}},
        {"600 characters", Repeat("a", 600), {a250, a250, Repeat("a", 100)}},
        {"doubled apostrophe at the cut", pairAtCut, {Repeat("a", 249) + "''", Repeat("b", 100)}},
        {"doubled apostrophe before the cut", pairBeforeCut, {Repeat("a", 248) + "''", Repeat("b", 100)}},
        {"two pairs at the cut", twoPairsAtCut, {Repeat("a", 247) + "''''", Repeat("b", 100)}},
        // Characters are code points: 300 umlauts are 600 bytes but split
        // after 250 characters, never inside one.
        {"multi-byte characters", Repeat("ä", 300), {Repeat("ä", 250), Repeat("ä", 50)}},
        {"255 umlauts stay whole", Repeat("ä", 255), {Repeat("ä", 255)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelExport::SplitQuotedText(c.quoted), c.pieces) << c.why;
}

TEST(ExcelExport, StatementsFollowTheDisplayOrder)
{
    FakeList list;
    list.captions = {"Nr.", "Größe (KB)", "Name"};
    // Each entry is the column shown at that position: position 0 shows column 2, so Name comes
    // first in the statements, although captions and rows are given in column order.
    list.order = {2, 0, 1};
    list.rows = {{"1.", "1.50 KB", "O'Neil"}, {"2.", "", "24\" Monitor"}};
    RecordingConnection connection;
    test::RecordingNotifier notifier;

    EXPECT_EQ(ExcelExport::Export(list, "/x/inventar.xls", "OrvexTallimar", connection, notifier), 0);
    EXPECT_EQ(connection.openedPath, "/x/inventar.xls");
    EXPECT_EQ(connection.statements,
              (Texts{"CREATE TABLE OrvexTallimar ([Name] TEXT, [Nr] TEXT, [GrößeKB] TEXT)",
                     "INSERT INTO OrvexTallimar ([Name], [Nr], [GrößeKB]) VALUES ('O''Neil','1.','1.50 KB')",
                     "INSERT INTO OrvexTallimar ([Name], [Nr], [GrößeKB]) VALUES ('24\" Monitor','2.','')"}));
    EXPECT_EQ(connection.closes, 1);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(ExcelExport, LongCellsContinueOnRowsOfTheirOwnInPositionOrder)
{
    FakeList list;
    list.captions = {"A", "B", "C", "D"};
    // B splits into 250, 250 and 100 characters, D into 250 and 50. The row itself carries the
    // first piece of each, which leaves 2 + 1 = 3 continuation rows. Each of them holds a single
    // piece and leaves the other cells empty.
    list.rows = {{"a", Repeat("1", 600), "c", Repeat("3", 300)}, {"next", "", "", ""}};
    RecordingConnection connection;
    test::RecordingNotifier notifier;
    ASSERT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), 0);

    const std::string insert = "INSERT INTO T ([A], [B], [C], [D]) VALUES (";
    EXPECT_EQ(connection.statements,
              (Texts{
                  "CREATE TABLE T ([A] TEXT, [B] TEXT, [C] TEXT, [D] TEXT)",
                  insert + "'a','" + Repeat("1", 250) + "','c','" + Repeat("3", 250) + "')",
                  // position 1 first, its pieces in order, then position 3
                  insert + "'','" + Repeat("1", 250) + "','','')",
                  insert + "'','" + Repeat("1", 100) + "','','')",
                  insert + "'','','','" + Repeat("3", 50) + "')",
                  insert + "'next','','','')",
              }));
    // The row and its three continuation rows belong together; "next"
    // stands alone.
    EXPECT_EQ(connection.groups, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 4}}));
}

TEST(ExcelExport, EmptyListsAndColumnlessLists)
{
    {
        FakeList list;
        list.captions = {"A", "B"};
        RecordingConnection connection;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, test::Quiet()), 0);
        EXPECT_EQ(connection.statements, Texts{"CREATE TABLE T ([A] TEXT, [B] TEXT)"});
    }
    {
        // Neither captions nor rows: the statement is sent all the same, with an empty column
        // list.
        FakeList list;
        RecordingConnection connection;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, test::Quiet()), 0);
        EXPECT_EQ(connection.statements, Texts{"CREATE TABLE T ()"});
    }
}

TEST(ExcelExport, ErrorsAreShownAndEndTheExportOnlyBeforeTheRows)
{
    FakeList list;
    list.captions = {"A"};
    // The 300 characters need a second insert, so a full run makes one CREATE TABLE and four
    // inserts, five statements.
    list.rows = {{"1"}, {"2"}, {Repeat("x", 300)}};

    {
        SCOPED_TRACE("connection fails with an error");
        RecordingConnection connection;
        connection.openResult = {ExcelConnection::OpenStatus::Error, "keine Verbindung"};
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), -1);
        EXPECT_EQ(notifier.messages, Texts{"keine Verbindung"});
        EXPECT_TRUE(connection.statements.empty());
    }
    {
        SCOPED_TRACE("connection refused without an error");
        RecordingConnection connection;
        // A refusal ends the export quietly with 0, the same value as a finished one, and the
        // connection is still closed.
        connection.openResult = {ExcelConnection::OpenStatus::Refused, {}};
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), 0);
        EXPECT_TRUE(notifier.messages.empty());
        EXPECT_TRUE(connection.statements.empty());
        EXPECT_EQ(connection.closes, 1);
    }
    {
        SCOPED_TRACE("create fails");
        RecordingConnection connection;
        // The first queued result answers CREATE TABLE. Without a table no insert is tried, but
        // the connection is closed all the same.
        connection.executeResults = {"Tabelle kaputt"};
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), -1);
        EXPECT_EQ(notifier.messages, Texts{"Tabelle kaputt"});
        EXPECT_EQ(connection.statements.size(), 1u);
        EXPECT_EQ(connection.closes, 1);
    }
    {
        SCOPED_TRACE("an insert and a continuation row fail; the others still go");
        RecordingConnection connection;
        // In order these answer CREATE TABLE, row "1", row "2", the first piece of the long row
        // and its continuation. A failed insert is shown but neither stops the following ones nor
        // changes the 0 returned.
        connection.executeResults = {std::nullopt, "Zeile 1 kaputt", std::nullopt, std::nullopt, "Fortsetzung kaputt"};
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), 0);
        EXPECT_EQ(notifier.messages, (Texts{"Zeile 1 kaputt", "Fortsetzung kaputt"}));
        EXPECT_EQ(connection.statements.size(), 5u);
    }
    {
        SCOPED_TRACE("the workbook cannot be written at the end");
        RecordingConnection connection;
        // Closing can fail after each statement went through, so the return value is settled only
        // once Close has answered.
        connection.closeResult = "Platte voll";
        test::RecordingNotifier notifier;
        EXPECT_EQ(ExcelExport::Export(list, "/x.xls", "T", connection, notifier), -1);
        EXPECT_EQ(notifier.messages, Texts{"Platte voll"});
    }
}

} // namespace
} // namespace orvex
