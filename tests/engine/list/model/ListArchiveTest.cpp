/*
 * Builds list archives in memory, loads them into a ScriptList and checks the resulting columns,
 * rows, result code and messages. An archive holds a visibility text, an order text, a block of
 * sizes, a layout part and a data part; the layout creates the columns, and the row table in the
 * data part then fills in captions and rows. The layout part passes through a temporary file and
 * may itself be an archive. The tests therefore also count the files left in the loader's folder,
 * and damaged input must either load in part or leave the old document in place.
 */
#include "list/model/ListArchive.h"

#include "../model/RowTableFile.h"
#include "list/model/ScriptList.h"
#include "platform/TempFiles.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace orvex;
using orvex::test::Counted;
using orvex::test::Int32;

namespace {

// Three columns named and captioned "H0", "H1", "H2".
std::string ThreeColumnLayout()
{
    // The captions "H0" to "H2" differ from those in the row tables below, so a test can tell
    // which part a caption came from.
    std::string text = "ScriptList[1.0]\r\n{\r\nPaperList[1.0]\r\n{\r\n";
    for (int i = 0; i < 3; ++i)
        text += "ListHeader[1.1]\r\n{\r\nName(H" + std::to_string(i) + ");\r\nText(H" + std::to_string(i)
                + ");\r\nSize(1000,500);\r\n}\r\n";
    for (int i = 0; i < 3; ++i)
        text += "ListColumn[1.1]\r\n{\r\n}\r\n";
    return text + "}\r\n}\r\n";
}

std::string Rows(const std::string& first, const std::string& second)
{
    return test::PlainRowTable(3, {{"Nr", "Name", "Typ"}, {"1.", first, ".txt"}, {"2.", second, ".doc"}});
}

// The parts of an archive; the sizes default to what the parts hold.
struct Archive {
    // The three sizes are not parameters, so they stay unset unless a test assigns them
    // afterwards.
    Archive(std::string visibility_, std::string order_, std::string layout_, std::string data_,
            std::string extension_ = {})
        : visibility(std::move(visibility_)), order(std::move(order_)), layout(std::move(layout_)),
          data(std::move(data_)), extension(std::move(extension_))
    {
    }

    std::string visibility;
    std::string order;
    std::string layout;
    std::string data;
    std::string extension;
    // An unset size is worked out in Bytes() from the part it describes. A set one is written as
    // it is, even if it contradicts the contents, which is how the tests make damaged archives.
    std::optional<std::uint32_t> sizeBlock;
    std::optional<std::uint32_t> layoutSize;
    std::optional<std::uint32_t> dataSize;

    std::string Bytes() const
    {
        // The order of the fields is the file format. The size block counts its own three
        // four-byte numbers, hence 12, plus the extension behind them: an extension of 8 bytes
        // gives 20.
        return "[LISTARCHIVE]" + Int32(0x12345678) + Counted(visibility) + Counted(order)
               + Int32(sizeBlock.value_or(12 + static_cast<std::uint32_t>(extension.size())))
               + Int32(layoutSize.value_or(static_cast<std::uint32_t>(layout.size())))
               + Int32(dataSize.value_or(static_cast<std::uint32_t>(data.size()))) + extension + layout + data;
    }
};

// Every test gives the loader a temporary folder of its own, so that it can
// see every "LST" file the loader leaves behind.
class ListArchiveTest : public ::testing::Test {
protected:
    // The folder must exist before the first load, because the loader creates its temporary files
    // in it.
    void SetUp() override { std::filesystem::create_directory(tmp); }

    // Goes through the document's general LoadFile, which has to recognise the archive by its
    // contents. The document lives as long as the test, so a second Load works on what the first
    // one left.
    int Load(const std::string& bytes) { return document.LoadFile(dir.Write("liste.lar", bytes), tmp, notifier); }
    int LeftoverTempFiles() const { return test::CountEntriesWithPrefix(tmp, "LST"); }

    std::vector<bool> Visible() const
    {
        std::vector<bool> visible;
        for (int c = 0; c < document.GetList().GetColumnCount(); ++c)
            visible.push_back(document.GetList().GetHeader(c).IsVisible());
        return visible;
    }

    test::TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::string tmp = dir.File("tmp");
    test::RecordingNotifier notifier;
    ScriptList document{test::ShippedWords()};

private:
};

} // namespace

// Character i of the visibility text belongs to column i, so "101" hides column 1. The order text
// has four digits for each position: "0002", "0000", "0001" show columns 2, 0 and 1 in that order.
TEST_F(ListArchiveTest, LoadsLayoutRowsAndColumnState)
{
    ASSERT_EQ(Load(Archive{"101", "000200000001", ThreeColumnLayout(), Rows("a", "b")}.Bytes()), 0);

    const PaperList& list = document.GetList();
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetHeader(0).name, "H0") << "columns come from the layout part";
    EXPECT_EQ(list.GetCellText(1, -1), "Name") << "captions come from the data part";
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetCellText(1, 1), "b");
    EXPECT_EQ(list.ColumnOrder(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true}));
    // The layout gave this column a width of 1000, so the 0 comes from its being hidden.
    EXPECT_EQ(list.GetHeader(1).GetSize().width, 0) << "a hidden column takes no width";
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

// A text that cannot be used is dropped as a whole and leaves all columns visible or in their
// natural order. Each of the two texts is judged on its own. "10" is too short for three columns,
// so not even its 0 is applied.
TEST_F(ListArchiveTest, ColumnStateTextsThatDoNotFitAreIgnored)
{
    struct Case {
        const char* name;
        std::string visibility;
        std::string order;
        std::vector<bool> visible;
        std::vector<int> shown;
    } const cases[] = {
        {"fitting texts", "011", "000100020000", {false, true, true}, {1, 2, 0}},
        {"any character but 1 hides", "1x1", "", {true, false, true}, {0, 1, 2}},
        {"visibility too short, order of two entries", "10", "00020000", {true, true, true}, {0, 1, 2}},
        // Integer division: 13 characters still make three entries.
        {"order with a rest", "", "000200000001 ", {true, true, true}, {2, 0, 1}},
        {"order naming a column twice", "", "000200020001", {true, true, true}, {0, 1, 2}},
        {"empty texts", "", "", {true, true, true}, {0, 1, 2}},
    };
    // Each load brings its own layout, so columns hidden or moved by one case do not carry over to
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(Archive{c.visibility, c.order, ThreeColumnLayout(), Rows("a", "b")}.Bytes()), 0);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(document.GetList().ColumnOrder(), c.shown);
    }
}

// H is the declared length of the size block, and whatever it has beyond 12 bytes lies between the
// sizes and the layout part. Values below 12 need care: 4 - 12 in unsigned arithmetic would be a
// skip of almost 4 GiB, and the layout would never be found.
TEST_F(ListArchiveTest, SizeBlockBeyondTwelveBytesIsSkipped)
{
    struct Case {
        const char* name;
        std::uint32_t sizeBlock;
        std::string extension;
    } const cases[] = {
        {"H = 20 skips 8 bytes", 20, "EXTENDED"},
        {"H = 12 skips nothing", 12, ""},
        {"H below 12 skips nothing", 4, ""},
        {"H = 0 skips nothing", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive archive{"", "", ThreeColumnLayout(), Rows("a", "b"), c.extension};
        // Set in every case, as the default would be 12 for the last two and not the 4 and 0 they
        // are about.
        archive.sizeBlock = c.sizeBlock;
        ASSERT_EQ(Load(archive.Bytes()), 0);
        EXPECT_EQ(document.GetList().GetCellText(1, 0), "a");
    }
}

TEST_F(ListArchiveTest, ArchiveInTheLayoutPartLoadsThroughTheLoaderAgain)
{
    // The inner state "011" with order 1, 2, 0 differs from the outer one in both texts, so the
    // checks show whose state was applied last.
    const std::string inner = Archive{"011", "000100020000", ThreeColumnLayout(), Rows("innen", "innen")}.Bytes();

    // The outer archive's own texts and rows win over the inner ones ...
    ASSERT_EQ(Load(Archive{"110", "000000020001", inner, Rows("außen", "außen")}.Bytes()), 0);
    EXPECT_EQ(document.GetList().GetCellText(1, 0), "außen");
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(document.GetList().ColumnOrder(), (std::vector<int>{0, 2, 1}));

    // ... and where the outer archive has none, the inner archive's state
    // shows that it was loaded as an archive, not as a script.
    ASSERT_EQ(Load(Archive{"", "", inner, test::PlainRowTable(3, {{"Nr", "Name", "Typ"}})}.Bytes()), 0);
    // The outer row table has captions only, and it still replaces the two rows of the inner
    // archive.
    EXPECT_EQ(document.GetList().GetRowCount(), 0);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(document.GetList().ColumnOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

TEST_F(ListArchiveTest, NestingIsLimited)
{
    // Depth 0 is the bare layout script, and each round wraps the result so far as the layout part
    // of another archive.
    auto nested = [](int depth) {
        std::string bytes = ThreeColumnLayout();
        for (int i = 0; i < depth; ++i)
            bytes = Archive{"", "", bytes, Rows("a", "b")}.Bytes();
        return bytes;
    };
    EXPECT_EQ(Load(nested(kMaxArchiveNesting)), 0);
    EXPECT_TRUE(notifier.messages.empty());

    // One level more than allowed fails for the whole file with result 2. The error comes up
    // through all outer levels, yet only a single message may appear, and every level has to
    // remove its temporary file.
    EXPECT_EQ(Load(nested(kMaxArchiveNesting + 1)), 2);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("verschachtelt"), std::string::npos) << notifier.messages[0];
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

// A layout or archive that fails leaves the document as it was and no
// temporary file behind.
TEST_F(ListArchiveTest, FailuresKeepTheDocumentAndRemoveTheTemporaryFiles)
{
    const std::string layout = ThreeColumnLayout();
    const std::string rows = Rows("a", "b");
    Archive emptyLayout{"", "", "", rows};
    // Cut at 60 bytes further down: the fields before the layout take 13 + 4 + 4 + 4 + 12 = 37
    // bytes, so 23 bytes of the layout remain, enough for its opening lines but not for a complete
    // script.
    Archive cutLayout{"", "", layout, rows};
    Archive hugeTextLength{"", "", layout, rows};
    // Result 2 goes with content that is no list description, result 1 with a layout that breaks
    // off or has a syntax error. For the cut at 30 bytes, the three visibility characters move the
    // size block to byte 28, so just two bytes of it are left.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        const char* message; ///< part of the one message expected; null for none
    } const cases[] = {
        {"empty layout part", emptyLayout.Bytes(), 2, "ist keine gültige Listenbeschreibung"},
        {"syntax error in the layout part", Archive{"", "", "ScriptList[1.0]\r\n{\r\nPapersettings[1.0]\r\n{\r\nPageSize(1,2;\r\n}\r\n}\r\n", rows}.Bytes(),
         1, nullptr},
        {"archive cut inside the layout part", cutLayout.Bytes().substr(0, 60), 1, "ist unvollständig"},
        {"archive cut inside the size block", Archive{"101", "", layout, rows}.Bytes().substr(0, 30), 2,
         "ist keine gültige Listenbeschreibung"},
        // The visibility text's length swallows the rest of the file.
        {"text length larger than the file",
         "[LISTARCHIVE]" + Int32(0) + Int32(0x7FFFFFFF) + "101" + Int32(0) + Int32(12) + Int32(0) + Int32(0), 2,
         "ist keine gültige Listenbeschreibung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good archive is loaded first so that there is a document to lose. The "vorher" found
        // after the failure is the proof that it was kept.
        ASSERT_EQ(Load(Archive{"", "", layout, Rows("vorher", "vorher")}.Bytes()), 0);
        notifier.messages.clear();

        EXPECT_EQ(Load(c.bytes), c.result);
        if (c.message) {
            ASSERT_EQ(notifier.messages.size(), 1u);
            EXPECT_NE(notifier.messages[0].find(c.message), std::string::npos) << notifier.messages[0];
        } else {
            EXPECT_TRUE(notifier.messages.empty());
        }
        EXPECT_EQ(document.GetList().GetColumnCount(), 3);
        EXPECT_EQ(document.GetList().GetCellText(1, 0), "vorher");
        EXPECT_EQ(LeftoverTempFiles(), 0);
    }
}

// The layout part is loaded as a file of its own, so the message names that temporary file and not
// liste.lar. Only the start and the end are compared, because the rest of the temporary name is
// not known here.
TEST_F(ListArchiveTest, EmptyLayoutPartIsReportedUnderItsTemporaryName)
{
    EXPECT_EQ(Load(Archive{"", "", "", Rows("a", "b")}.Bytes()), 2);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(notifier.messages[0].starts_with("Die Datei " + tmp + "/LST")) << notifier.messages[0];
    EXPECT_TRUE(notifier.messages[0].ends_with(" ist keine gültige Listenbeschreibung")) << notifier.messages[0];
}

TEST_F(ListArchiveTest, SizesLargerThanTheFileCopyWhatIsThere)
{
    // The layout size claims almost 4 GiB: the layout part takes the rest
    // of the file and the data part is empty.
    Archive archive{"101", "", ThreeColumnLayout(), ""};
    // The sum of the two claimed sizes does not fit into 32 bits, so the end of the archive can
    // only be worked out in a wider type.
    archive.layoutSize = 0xFFFFFFF0;
    archive.dataSize = 0xFFFFFFF0;
    ASSERT_EQ(Load(archive.Bytes()), 0);
    EXPECT_EQ(document.GetList().GetColumnCount(), 3);
    EXPECT_EQ(document.GetList().GetRowCount(), 0);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true}));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("ist unvollständig"), std::string::npos) << notifier.messages[0];

    // An extension as long as the file can be swallows everything.
    Archive extended{"", "", ThreeColumnLayout(), Rows("a", "b")};
    // This asks for a skip of 4294967295 - 12 bytes. Nothing is left for the layout part, and an
    // empty layout gives result 2, as in the tests above.
    extended.sizeBlock = 0xFFFFFFFF;
    EXPECT_EQ(Load(extended.Bytes()), 2);
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

TEST_F(ListArchiveTest, ArchiveCutShortSaysSoAndLoadsWhatItHolds)
{
    const std::string whole = Archive{"", "", ThreeColumnLayout(), Rows("a", "b")}.Bytes();
    struct Case {
        const char* what;
        std::size_t cutBy;
    };
    // A cutBy of 0 selects the other kind of cut: the archive then ends exactly where the data
    // part would begin.
    for (const Case c : {Case{"the row table ends early", 5}, Case{"only the layout's last byte", 0}}) {
        SCOPED_TRACE(c.what);
        notifier.messages.clear();
        notifier.traces.clear();
        // The data part is the last one in the archive, so its start follows from its length.
        const std::size_t dataStart = whole.size() - Rows("a", "b").size();
        const std::string cut = c.cutBy > 0 ? whole.substr(0, whole.size() - c.cutBy) : whole.substr(0, dataStart);
        const std::size_t missing = whole.size() - cut.size();
        Load(cut);
        EXPECT_EQ(document.GetList().GetColumnCount(), 3) << "the layout part is whole and loads";
        // The shortened row table may lead to further messages, so only the first one is compared.
        // The number in it must be exactly the count of bytes removed: 5 in the first case, the
        // whole data part in the second.
        ASSERT_FALSE(notifier.messages.empty());
        EXPECT_EQ(notifier.messages[0], "Das Listenarchiv " + dir.File("liste.lar") + " ist unvollständig: Es endet "
                                            + std::to_string(missing)
                                            + " Bytes vor dem Ende, das sein Kopf angibt. Geladen wird, was es enthält.");
        ASSERT_FALSE(notifier.traces.empty());
        EXPECT_EQ(notifier.traces[0].second, "Listenarchiv unvollständig: " + std::to_string(missing) + " Bytes fehlen");
    }
    // A whole archive says nothing.
    notifier.messages.clear();
    ASSERT_EQ(Load(whole), 0);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

// These calls go to LoadListArchive directly, without the choice between script and archive that
// LoadFile makes. The two unreadable paths both give -1 but together leave just one message.
TEST_F(ListArchiveTest, ArchivesThatCannotBeReadGiveMinusOne)
{
    EXPECT_EQ(LoadListArchive(document, dir.File("missing.lar"), tmp, notifier), -1);
    EXPECT_EQ(LoadListArchive(document, dir.Path(), tmp, notifier), -1) << "a folder opens but cannot be read";
    ASSERT_EQ(notifier.messages.size(), 1u);
    notifier.messages.clear();

    // Called directly on a layout script, the loader does not take it for
    // an archive.
    EXPECT_EQ(LoadListArchive(document, dir.Write("plain.scl", ThreeColumnLayout()), tmp, notifier), 2);
    // The script would be a valid layout for LoadFile, but it lacks the "[LISTARCHIVE]" mark at
    // the start, so no column may come from it.
    EXPECT_EQ(document.GetList().GetColumnCount(), 0);
    EXPECT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(LeftoverTempFiles(), 0);
}

TEST_F(ListArchiveTest, TemporaryFilesThatCannotBeMadeGiveMinusOne)
{
    // Nobody, root included, can create files in /proc.
    if (!std::filesystem::is_directory("/proc") || !CreateTempFile("LST", "/proc").empty())
        GTEST_SKIP() << "no /proc that refuses new files";
    const std::string archive = dir.Write("liste.lar", Archive{"", "", ThreeColumnLayout(), Rows("a", "b")}.Bytes());
    // The archive itself lies in the ordinary test folder and can be read; only the folder for the
    // temporary files refuses.
    EXPECT_EQ(document.LoadFile(archive, "/proc", notifier), -1);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("temporäre Datei"), std::string::npos) << notifier.messages[0];
    EXPECT_EQ(document.GetList().GetColumnCount(), 0);
}

TEST_F(ListArchiveTest, TemporaryFileThatCannotBeWrittenGivesMinusOne)
{
    // A file size limit makes the write of the 100 000-byte layout part fail
    // the way a full disk would (the signal it raises is ignored).
    const std::string archive = dir.Write("liste.lar", Archive{"", "", std::string(100000, '\n'), ""}.Bytes());
    rlimit old{};
    // Asserted before anything is changed, because the saved limit is needed to restore the
    // process afterwards.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. It has to be ignored before the limit is lowered, so
    // that the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit goes down. The hard limit stays, which lets an ordinary process raise
    // the soft one again. The archive was written before this point, since at more than 100 000
    // bytes it would exceed the limit itself.
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = document.LoadFile(archive, tmp, notifier);
    // The limit and the handler apply to the whole process, so both are put back before the first
    // check that could fail and write output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -1);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("kann nicht geschrieben werden"), std::string::npos) << notifier.messages[0];
    // The temporary file could be created but not filled, so this path has a file to remove,
    // unlike the one where creation fails.
    EXPECT_EQ(LeftoverTempFiles(), 0);
}
