/*
 * Pins down the binary list settings file, which holds a column count, the display order and the
 * column widths, and the text forms in which a list takes its order and visibility. Files are
 * built byte by byte by helpers here, written to a temporary folder and loaded into a list, or
 * saved from a list and compared with those bytes. A column's index stays fixed while its place on
 * the page can change, so order and widths are checked separately. Rejected input must leave the
 * list as it was.
 */
#include "list/model/PaperList.h"
#include "list/settings/ListSettings.h"
#include "list/settings/Papersettings.h"
#include "support/WriteFaultLoop.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvex;
using orvex::test::TempDir;

namespace {

// Lowest byte first, whatever the machine's own byte order: 3000 is 0x0BB8 and gives B8 0B 00 00.
// The cast to unsigned makes the shift well defined for negative values, so -3 gives FD FF FF FF.
std::string Int32(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    return bytes;
}

// The count is passed in and not derived from the order text or the widths, so that a test can
// build files whose parts contradict each other.
std::string SettingsFile(std::int32_t count, const std::string& orderText, const std::vector<std::int32_t>& widths)
{
    std::string bytes = "ListSettings" + Int32(count) + orderText;
    for (const std::int32_t width : widths)
        bytes += Int32(width);
    return bytes;
}

class ListSettingsTest : public ::testing::Test {
protected:
    // Inserting at the current count appends, so the widths land on columns 0, 1, 2 in the order
    // given.
    void MakeColumns(PaperList& target, const std::vector<int>& widths)
    {
        for (const int width : widths)
            target.GetHeader(target.InsertColumn(target.GetColumnCount())).SetSize(width, 600);
    }
    // Reads by column index, not by place on the page, so moving a column does not change the
    // result.
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            widths.push_back(list.GetHeader(c).width);
        return widths;
    }

    TempDir dir;
    // Has to stay above the list: members are built in the order they are declared, and the list
    // is constructed from this object.
    Papersettings settings;
    PaperList list{settings, test::ShippedWords()};
};

} // namespace

TEST_F(ListSettingsTest, SaveWritesTagCountOrderTextAndWidths)
{
    MakeColumns(list, {3000, 4000, 5000});
    // Four characters per place on the page, each group naming the column shown there: 2, then 0,
    // then 1.
    ASSERT_TRUE(list.SetColumnOrderText("000200000001"));
    const std::string path = dir.File("MAT_DVInhalt.lst");
    ASSERT_EQ(list.SaveListSettings(path), std::nullopt);
    // Three columns make 40 bytes: 12 for the tag, 4 for the count, 12 of order text and 12 of
    // widths. The widths stand in index order although column 2 is shown first.
    EXPECT_EQ(test::ReadFile(path), SettingsFile(3, "000200000001", {3000, 4000, 5000}));

    Papersettings otherSettings;
    PaperList other(otherSettings, test::ShippedWords());
    // The file brings no columns of its own, so the second list gets three before it loads. Their
    // width of 100 differs from the saved ones, which makes a load without effect show up.
    MakeColumns(other, {100, 100, 100});
    ASSERT_EQ(other.LoadListSettings(path, test::Quiet()), 0);
    EXPECT_EQ(other.GetColumnOrderText(), "000200000001");
    EXPECT_EQ(other.GetHeader(2).GetSize(), (ListHeader::Size{5000, 600})) << "the height is kept";
}

TEST_F(ListSettingsTest, FileForMoreColumnsSetsTheWidthsItCoversAndKeepsTheOrder)
{
    MakeColumns(list, {100, 200, 300});
    list.MoveColumn(2, 0);
    // The order 3 2 1 0 names a column 3 that this list lacks, so the order from MoveColumn stays.
    // The widths apply by index and the fourth, 4000, is dropped.
    const std::string path = dir.Write("four.lst", SettingsFile(4, "0003000200010000", {1000, 2000, 3000, 4000}));
    const std::uint64_t revision = list.Revision();
    EXPECT_EQ(list.LoadListSettings(path, test::Quiet()), 0);
    EXPECT_EQ(list.GetColumnOrderText(), "000200000001");
    EXPECT_EQ(Widths(), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_NE(list.Revision(), revision) << "pages computed with the old widths are stale";

    // With fewer columns in the file, column 2 keeps the 3000 from the load before.
    const std::string fewer = dir.Write("two.lst", SettingsFile(2, "00010000", {7000, 8000}));
    EXPECT_EQ(list.LoadListSettings(fewer, test::Quiet()), 0);
    EXPECT_EQ(Widths(), (std::vector<int>{7000, 8000, 3000}));
}

TEST_F(ListSettingsTest, DamagedFileChangesNothingAndSaysSo)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case announces three widths but holds two, 36 bytes where 40 are needed. The huge
    // count, multiplied by the bytes per column, no longer fits into 32 bits. The entry and digit
    // cases have the full length, so a check of the length alone would let them pass.
    const Case cases[] = {
        {"count larger than the file", SettingsFile(3, "000200000001", {1, 2})},
        {"huge count", SettingsFile(0x7FFFFFFF, "0000", {1})},
        {"negative count", SettingsFile(-3, "000200000001", {1, 2, 3})},
        {"entry outside the columns", SettingsFile(3, "000200000003", {1, 2, 3})},
        {"repeated entry", SettingsFile(3, "000200020001", {1, 2, 3})},
        {"no digits", SettingsFile(3, "abcd00010002", {1, 2, 3})},
        {"tag and nothing else", "ListSettings"},
    };
    MakeColumns(list, {100, 200, 300});
    list.MoveColumn(2, 0);
    for (const Case& c : cases) {
        // A new one for each case, so that the single message expected below belongs to this file.
        test::RecordingNotifier notifier;
        const std::string path = dir.Write("damaged.lst", c.bytes);
        EXPECT_EQ(list.LoadListSettings(path, notifier), -1) << c.name;
        EXPECT_EQ(list.GetColumnOrderText(), "000200000001") << c.name;
        // The last three order texts come with complete widths 1, 2, 3. Those must not be applied
        // either: a bad order rejects the file as a whole.
        EXPECT_EQ(Widths(), (std::vector<int>{100, 200, 300})) << c.name;
        ASSERT_EQ(notifier.messages.size(), 1u) << c.name;
        EXPECT_NE(notifier.messages[0].find(path), std::string::npos) << c.name;
    }
}

TEST_F(ListSettingsTest, MissingForeignAndEmptyFiles)
{
    MakeColumns(list, {100, 200});
    test::RecordingNotifier notifier;
    EXPECT_EQ(list.LoadListSettings(dir.File("missing.lst"), notifier), -1);
    EXPECT_TRUE(notifier.messages.empty()) << "a missing file is the normal first start";

    // The tag is compared with case. Unlike a missing file, an existing file of another kind is
    // reported.
    EXPECT_EQ(list.LoadListSettings(dir.Write("foreign.lst", "listsettings" + Int32(0)), notifier), -1);
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Die Datei enthält keine Listeneinstellungen"}));

    // A count of 0 is a valid file that covers no column, so loading succeeds and the widths stay.
    EXPECT_EQ(list.LoadListSettings(dir.Write("empty.lst", SettingsFile(0, "", {})), notifier), 0);
    EXPECT_EQ(Widths(), (std::vector<int>{100, 200}));

    // A folder in place of the file is read like a missing file, not as a
    // crash of the whole program.
    dir.Write("folder.lst/inside", "");
    EXPECT_EQ(list.LoadListSettings(dir.File("folder.lst"), notifier), -1);
    EXPECT_EQ(Widths(), (std::vector<int>{100, 200}));
}

TEST_F(ListSettingsTest, FailedSaveKeepsThePreviousFileAndSaysWhy)
{
    MakeColumns(list, {100, 200});
    const std::string path = dir.Write("MAT_DVInhalt.lst", "previous");
    // The lambda makes one save attempt under the given faults and hands back its result, which is
    // empty when the save succeeded.
    test::FailEveryWrite(path, [&](WriteFaults& faults) {
        SaveResult failed = list.SaveListSettings(path, &faults);
        if (failed) {
            EXPECT_TRUE(failed->message.starts_with("Die Listeneinstellungen konnten nicht gespeichert werden.\n"))
                << failed->message;
        }
        return failed;
    });

    // Saving does not create the missing folder; the reason is available separately from the full
    // message.
    const SaveResult noFolder = list.SaveListSettings(dir.File("sub/none.lst"));
    ASSERT_TRUE(noFolder) << "a folder that does not exist";
    EXPECT_EQ(noFolder->reason, "nicht vorhanden");

    Papersettings emptySettings;
    PaperList empty(emptySettings, test::ShippedWords());
    EXPECT_EQ(empty.SaveListSettings(dir.File("never.lst")), std::nullopt);
    EXPECT_FALSE(test::Exists(dir.File("never.lst"))) << "no columns, no file";
}

TEST_F(ListSettingsTest, ColumnOrderAndVisibilityTexts)
{
    MakeColumns(list, {100, 200, 300});
    struct OrderCase {
        const char* text;
        bool accepted;
        const char* order;
    };
    // The cases share one list, so a rejected text has to show the order of the last accepted one.
    // 13 characters are three groups and a rest that is ignored; two groups are too few for three
    // columns. Blanks may pad a number, but the order is given back with zeros.
    const OrderCase orders[] = {
        {"000200000001", true, "000200000001"},
        {"0001000000021", true, "000100000002"}, // the length counts in whole groups
        {"00010000", false, "000100000002"},
        {"000100030002", false, "000100000002"},
        {"000100010002", false, "000100000002"},
        {"   2   0   1", true, "000200000001"},
    };
    for (const OrderCase& c : orders) {
        EXPECT_EQ(list.SetColumnOrderText(c.text), c.accepted) << c.text;
        EXPECT_EQ(list.GetColumnOrderText(), c.order) << c.text;
    }

    // Two characters for three columns are refused as a whole, so the 0 does not hide column 1.
    EXPECT_FALSE(list.SetVisibilityText("10"));
    EXPECT_TRUE(list.GetHeader(1).IsVisible());
    const std::uint64_t revision = list.Revision();
    // One character per column index, not per place shown: the order is now 2 0 1, yet the 0 in
    // the middle hides column 1 and not column 0.
    EXPECT_TRUE(list.SetVisibilityText("101"));
    EXPECT_TRUE(list.GetHeader(0).IsVisible());
    EXPECT_FALSE(list.GetHeader(1).IsVisible());
    EXPECT_NE(list.Revision(), revision);
    // A character other than 0 or 1 does not make the call fail, and column 1 stays hidden.
    EXPECT_TRUE(list.SetVisibilityText("1x1"));
    EXPECT_FALSE(list.GetHeader(1).IsVisible());
}
