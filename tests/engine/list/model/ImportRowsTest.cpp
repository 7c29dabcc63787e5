/*
 * Writes row tables byte by byte into a temporary folder, imports them into a three-column
 * PaperList and compares captions, cells and row colours with what the bytes hold. A table starts
 * with its column count and comes in a plain form with texts only or an extended form with two
 * colours after each text; its first record supplies the captions. The fixture starts each test
 * with known captions and one old row, so that replaced and untouched parts can be told apart.
 */
#include "RowTableFile.h"
#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvex;
using orvex::test::ColouredCell;
using orvex::test::Counted;
using orvex::test::Int32;

namespace {

constexpr std::uint32_t kNone = ListColumn::kNoColor;

class ImportRowsTest : public ::testing::Test {
protected:
    // Three columns captioned "A", "B", "C", holding one old row.
    void SetUp() override
    {
        // One test calls SetUp again by hand after ClearColumns, so the columns have to be built
        // here and not in a constructor.
        for (int i = 0; i < 3; ++i) {
            list.InsertColumn(i);
            list.GetHeader(i).text = std::string(1, static_cast<char>('A' + i));
            list.GetHeader(i).SetSize(1000, 500);
        }
        // The item data 7 differs from the 0 expected of imported rows, so an old row that
        // survived an import would be noticed.
        list.AddRow("old", {.itemData = 7});
    }

    int Import(const std::string& bytes) { return list.ImportRows(dir.Write("rows.tab", bytes), test::Quiet()); }

    // Row -1 stands for the captions, so Row(-1) reads them the same way as a data row. The result
    // has one text for each column of the list, not of the file.
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> texts;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            texts.push_back(list.GetCellText(c, row));
        return texts;
    }

    test::TempDir dir;
    test::RecordingNotifier notifier;
    Papersettings settings;
    PaperList list{settings, test::ShippedWords()};
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(ImportRowsTest, PlainFormReplacesRowsAndCaptions)
{
    // Taken before the import because the test only asks whether the revision changed, not what
    // its number is.
    const std::uint64_t sizes = list.SizesRevision();

    ASSERT_EQ(Import(test::PlainRowTable(3, {{"Nr", "Name", "Größe"}, {"1.", "a.txt", "1 KB"}, {"2.", "b\r\nc", ""}})),
              0);

    EXPECT_EQ(Row(-1), (Texts{"Nr", "Name", "Größe"}));
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(Row(0), (Texts{"1.", "a.txt", "1 KB"}));
    EXPECT_EQ(Row(1), (Texts{"2.", "b\r\nc", ""}));
    EXPECT_EQ(list.GetItemData(0), 0u) << "imported rows carry no item data";
    EXPECT_EQ(list.GetColumn(2).GetRowColor(false, 0), kNone);
    // New captions are measured again by the layouts, which paginate anew.
    EXPECT_NE(list.SizesRevision(), sizes);
    EXPECT_TRUE(notifier.messages.empty());
}

// Each cell is written as text, background, foreground. In the first row, "1." has background
// 0x0000FF and foreground 0xFFFFFF, and "x" with its colours 1 and 2 belongs to no column of the
// list. If those colours were not consumed along with the text, they would be taken for the start
// of "2.".
TEST_F(ImportRowsTest, ExtendedFormSetsRowColoursOfTheListsColumns)
{
    // Four columns in the file for three in the list: the fourth is read
    // past, and the next row still starts in the right place.
    const std::string bytes = test::ExtendedRowTable(
        4, {{{"Nr"}, {"Name"}, {"Typ"}, {"extra"}},
            {{"1.", 0x0000FF, 0xFFFFFF}, {"a", 0x00FF00}, {"b", kNone, 0x123456}, {"x", 1, 2}},
            {{"2."}, {"c"}, {"d"}, {"y"}}});
    ASSERT_EQ(Import(bytes), 0);

    EXPECT_EQ(Row(-1), (Texts{"Nr", "Name", "Typ"}));
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(Row(0), (Texts{"1.", "a", "b"}));
    EXPECT_EQ(Row(1), (Texts{"2.", "c", "d"}));
    struct Expected {
        int column, row;
        std::uint32_t background, foreground;
    } const expected[] = {
        {0, 0, 0x0000FF, 0xFFFFFF}, {1, 0, 0x00FF00, kNone}, {2, 0, kNone, 0x123456},
        {0, 1, kNone, kNone},       {2, 1, kNone, kNone},
    };
    // GetRowColor returns the background for false and the foreground for true. A cell may set
    // just one of them: column 1 has a background in row 0 but still no foreground.
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "column " << e.column << " row " << e.row);
        EXPECT_EQ(list.GetColumn(e.column).GetRowColor(false, e.row), e.background);
        EXPECT_EQ(list.GetColumn(e.column).GetRowColor(true, e.row), e.foreground);
    }
}

// The list keeps its three columns. Caption "C" survives because the file has no text for it,
// while the third cell of the new row is empty, as the old rows are replaced altogether.
TEST_F(ImportRowsTest, FewerFileColumnsLeaveTheOtherCaptionsAndCellsAlone)
{
    ASSERT_EQ(Import(test::PlainRowTable(2, {{"Nr", "Name"}, {"1.", "a"}})), 0);
    EXPECT_EQ(Row(-1), (Texts{"Nr", "Name", "C"}));
    EXPECT_EQ(Row(0), (Texts{"1.", "a", ""}));
}

// Damaged and short files: nothing past the end is made up, no count the
// file cannot back is followed, and what is there is kept.
TEST_F(ImportRowsTest, ShortAndDamagedFilesGiveWhatTheyHold)
{
    // The numbers at the front are the column count and the row count. A row appears as soon as
    // the file holds some of it, and cells that were cut stay empty. Once caption reading has
    // begun, missing captions become empty too: with a huge column count and only "n" behind it,
    // the captions are "n", "" and "". If nothing follows the counts, the old captions stay.
    const std::string header3 = Int32(3);
    struct Case {
        const char* name;
        std::string bytes;
        Texts captions;
        std::vector<Texts> rows;
    } const cases[] = {
        {"empty file", "", {"A", "B", "C"}, {}},
        {"counts only: no caption record to take", header3 + Int32(2), {"A", "B", "C"}, {}},
        {"row count beyond the file", header3 + Int32(0x7FFFFFFF) + Counted("n") + Counted("m") + Counted("t")
             + Counted("1.") + Counted("a") + Counted("b"),
         {"n", "m", "t"}, {{"1.", "a", "b"}}},
        {"file ends inside a row: the row keeps what it has",
         header3 + Int32(5) + Counted("n") + Counted("m") + Counted("t") + Counted("1.") + Int32(10) + "ab",
         {"n", "m", "t"}, {{"1.", "ab", ""}}},
        {"length larger than the file", header3 + Int32(1) + Counted("n") + Int32(0x7FFFFFFF) + "rest",
         {"n", "rest", ""}, {}},
        {"negative length is an empty text", header3 + Int32(1) + Counted("n") + Int32(-5) + Counted("t")
             + Counted("1.") + Counted("a") + Counted("b"),
         {"n", "", "t"}, {{"1.", "a", "b"}}},
        {"no columns: nothing to read however many rows", Int32(0) + Int32(0x7FFFFFFF), {"A", "B", "C"}, {}},
        {"huge column count", Int32(0x7FFFFFFF) + Int32(3) + Counted("n"), {"n", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed the captions, so the columns are rebuilt to start
        // again from "A", "B", "C" and one old row.
        list.ClearColumns();
        SetUp();
        ASSERT_EQ(Import(c.bytes), 0);
        EXPECT_EQ(Row(-1), c.captions);
        ASSERT_EQ(list.GetRowCount(), static_cast<int>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Row(static_cast<int>(r)), c.rows[r]);
    }
    EXPECT_TRUE(notifier.messages.empty());
}

// A -1 in the place of the row count marks the extended form, and the real row count, here 1,
// follows it. The caption cells carry colours as well, which have to be read past. The last string
// is given its length of 2 because a plain literal would end at the zero byte; it is half of a
// four-byte colour, which must count as no colour at all.
TEST_F(ImportRowsTest, ExtendedFormCutShortHasNoColourOverride)
{
    // The first cell's colours are there, the second's background is cut.
    const std::string bytes = Int32(3) + Int32(-1) + Int32(1) + Counted("n") + Int32(1) + Int32(2) + Counted("m")
                              + Int32(3) + Int32(4) + Counted("t") + Int32(5) + Int32(6) + Counted("1.") + Int32(0x11)
                              + Int32(0x22) + Counted("a") + std::string("\x33\x00", 2);
    ASSERT_EQ(Import(bytes), 0);
    ASSERT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.GetColumn(0).GetRowColor(false, 0), 0x11u);
    EXPECT_EQ(list.GetColumn(0).GetRowColor(true, 0), 0x22u);
    EXPECT_EQ(list.GetColumn(1).GetRowColor(false, 0), kNone);
    EXPECT_EQ(list.GetColumn(1).GetRowColor(true, 0), kNone);
    EXPECT_EQ(Row(0), (Texts{"1.", "a", ""}));
}

// 0xF6 is the byte that rules out UTF-8, so C3 BC becomes the two characters "Ã¼" and 0x80 becomes
// "€". The literal is split before "e" because that letter is a hex digit and would be drawn into
// the escape \xDF.
TEST_F(ImportRowsTest, Windows1252TablesAreDecodedThroughout)
{
    // "\xC3\xBC" alone is valid UTF-8 ("ü"), but the file also holds a byte
    // that UTF-8 does not allow, so it is Windows-1252 from the start.
    ASSERT_EQ(Import(test::PlainRowTable(3, {{"\xC3\xBC", "Gr\xF6\xDF" "e", "x"}, {"1.", "\x80", ""}})), 0);
    EXPECT_EQ(Row(-1), (Texts{"Ã¼", "Größe", "x"}));
    EXPECT_EQ(Row(0), (Texts{"1.", "€", ""}));
}

// Here the fixture's own notifier is passed in, since the one message and the path in it are
// checked. The rows are gone even though nothing could be read, but the captions remain.
TEST_F(ImportRowsTest, FilesThatCannotBeReadAreReportedAfterTheRowsWereRemoved)
{
    struct Case {
        const char* name;
        std::string path;
    } const cases[] = {
        {"missing file", dir.File("missing.tab")},
        {"a folder", dir.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failed import of the case before has emptied the list, so each case needs a row of
        // its own to lose.
        list.AddRow("old", {.itemData = 7});
        notifier.messages.clear();
        EXPECT_EQ(list.ImportRows(c.path, notifier), -1);
        EXPECT_EQ(list.GetRowCount(), 0);
        EXPECT_EQ(Row(-1), (Texts{"A", "B", "C"}));
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_NE(notifier.messages[0].find(c.path), std::string::npos) << notifier.messages[0];
    }
}
