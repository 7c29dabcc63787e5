/*
 * Checks the directory listing against a real folder built for each test. A tree of files, folders
 * and links is laid out first, then List fills a vector whose entries are looked up by name, so
 * the order in which the file system returns them does not matter. List returns 0 on success and
 * an errno value on failure.
 */
#include "platform/PosixDirectoryLister.h"

#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace orvex;
using orvex::test::FixtureTree;
using orvex::test::TempDir;

namespace {

// The pointer leads into `items` and holds only while that vector is unchanged; null means the
// name was not listed.
const DirectoryItem* Named(const std::vector<DirectoryItem>& items, const std::string& name)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const DirectoryItem& i) { return i.name == name; });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

TEST(PosixDirectoryLister, ListsItemsAsThemselves)
{
    PosixDirectoryLister disk;
    TempDir dir;
    FixtureTree tree(dir.Path());
    // 5 GiB does not fit in 32 bits, so a size cut to 32 bits on the way would show as 1 GiB.
    tree.File("groß", 5ull << 30);
    tree.File(".hidden", 1);
    tree.Folder("Ordner");
    tree.File("Ordner/innen", 3);
    tree.Link("zu-ordner", "Ordner");
    tree.Link("ins-leere", "nirgends");
    tree.File("alt\xE4", 0);
    tree.SetTime("Ordner/innen", 981173106); // 2001-02-03
    tree.File("nur-lesen", 0);
    chmod(tree.Path("nur-lesen").c_str(), 0444);

    std::vector<DirectoryItem> items;
    ASSERT_EQ(disk.List(dir.Path(), items), 0);
    // Seven entries directly in the folder; Ordner/innen is not among them because List does not
    // descend.
    EXPECT_EQ(items.size(), 7u); // no "." or ".."
    EXPECT_EQ(Named(items, "."), nullptr);
    EXPECT_EQ(Named(items, ".."), nullptr);

    ASSERT_NE(Named(items, "groß"), nullptr);
    EXPECT_EQ(Named(items, "groß")->size, 5ull << 30);
    EXPECT_EQ(Named(items, "groß")->attributes, FileAttribute::Normal);
    EXPECT_EQ(Named(items, ".hidden")->attributes, FileAttribute::Hidden);
    EXPECT_EQ(Named(items, "Ordner")->attributes, FileAttribute::Directory);
    EXPECT_EQ(Named(items, "Ordner")->size, 0u);
    EXPECT_EQ(Named(items, "nur-lesen")->attributes, FileAttribute::ReadOnly);
    ASSERT_NE(Named(items, "alt\xE4"), nullptr); // the name's bytes as they are
    // A link to a folder is a link, not a folder; a dangling one is listed too.
    EXPECT_EQ(Named(items, "zu-ordner")->attributes, FileAttribute::ReparsePoint);
    // A link's size is the length of its text, here the six bytes of "Ordner", which also shows
    // that the link was not followed.
    EXPECT_EQ(Named(items, "zu-ordner")->size, 6u);
    ASSERT_NE(Named(items, "ins-leere"), nullptr);

    std::vector<DirectoryItem> inner;
    // The trailing slash is deliberate: a folder path has to work with it as well as without.
    ASSERT_EQ(disk.List(tree.Path("Ordner/"), inner), 0);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].written, 981173106);
    // The file was just made: a birth time, where the file system keeps one,
    // is now; otherwise the modification time stands in.
    EXPECT_TRUE(inner[0].created == 981173106 || inner[0].created > 1600000000) << inner[0].created;
}

TEST(PosixDirectoryLister, FaultsAreReported)
{
    PosixDirectoryLister disk;
    TempDir dir;
    FixtureTree tree(dir.Path());
    tree.File("datei");
    std::vector<DirectoryItem> items;
    // The error numbers differ, so a caller can tell a missing folder from a path that names a
    // file.
    EXPECT_EQ(disk.List(dir.Path() + "/fehlt", items), ENOENT);
    EXPECT_EQ(disk.List(dir.Path() + "/datei", items), ENOTDIR);
    EXPECT_TRUE(items.empty());
}
