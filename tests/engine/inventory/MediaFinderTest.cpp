#include "inventory/MediaFinder.h"

#include "platform/PosixDirectoryLister.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace orvex;
using orvex::test::FixtureTree;
using orvex::test::MemoryDirectoryLister;
using orvex::test::TempDir;

namespace {

std::vector<std::string> Paths(const MediaFinder& finder)
{
    std::vector<std::string> paths;
    for (std::int64_t i = 0; i < finder.GetCount(); ++i)
        paths.push_back(finder.GetAt(i).path);
    return paths;
}

// The insertion the finder has always been defined by: scan from the front
// and insert before the first entry that does not come strictly before the
// new one. Paths compare as unsigned bytes.
class LinearModel {
public:
    void Insert(const MediaEntry& entry, int mode)
    {
        std::size_t at = entries.size();
        if (mode >= 2 && mode <= 5) {
            at = 0;
            while (at < entries.size() && StrictlyBefore(mode, entries[at], entry))
                ++at;
        }
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    std::vector<MediaEntry> entries;

private:
    static bool Less(const std::string& a, const std::string& b)
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    }
    static bool StrictlyBefore(int mode, const MediaEntry& e, const MediaEntry& n)
    {
        switch (mode) {
        case 2: return e.size < n.size;
        case 3: return e.size > n.size;
        case 4: return Less(e.path, n.path);
        default: return Less(n.path, e.path);
        }
    }
};

// A finder that raises the cancel flag once it is told of a given path.
class CancellingFinder : public MediaFinder {
public:
    CancellingFinder(DirectoryLister& lister, std::string at, std::atomic<int>& flag)
        : MediaFinder(lister), at_(std::move(at)), flag_(flag)
    {
    }
    std::int64_t OnFileFound(MediaEntry entry, int sortMode) override
    {
        seen.push_back(entry.path);
        if (entry.path == at_)
            flag_ = 1;
        return MediaFinder::OnFileFound(std::move(entry), sortMode);
    }
    std::vector<std::string> seen;

private:
    std::string at_;
    std::atomic<int>& flag_;
};

} // namespace

TEST(MediaFinder, OrderMatchesOneByOneInsertion)
{
    // Small alphabets give many equal sizes and paths; 0xE4 ("ä" in the code
    // page) must sort after the ASCII letters, and '/' before them.
    const std::string alphabet = "aB/.\xE4";
    std::mt19937 random(20240611);
    const int modes[] = {SortNone, SortSizeAscending, SortSizeDescending, SortPathAscending,
                         SortPathDescending, 7};
    MemoryDirectoryLister nothing; // the entries come straight to OnFileFound
    for (int round = 0; round < 300; ++round) {
        MediaFinder finder(nothing);
        LinearModel model;
        int serial = 0;
        // One mode per round for most rounds, as a walk has it; some rounds
        // switch modes and read the entries in between.
        const int phases = round % 4 == 0 ? 4 : 1;
        for (int phase = 0; phase < phases; ++phase) {
            const int mode = modes[random() % std::size(modes)];
            const int count = static_cast<int>(random() % 60);
            for (int i = 0; i < count; ++i) {
                MediaEntry entry;
                entry.size = random() % 4;
                for (int length = 1 + static_cast<int>(random() % 3); length > 0; --length)
                    entry.path += alphabet[random() % alphabet.size()];
                entry.accessed = ++serial; // tells equal entries apart
                model.Insert(entry, mode);
                finder.OnFileFound(entry, mode);
            }
            ASSERT_EQ(finder.GetCount(), static_cast<std::int64_t>(model.entries.size()));
            for (std::size_t i = 0; i < model.entries.size(); ++i)
                ASSERT_EQ(finder.GetAt(static_cast<std::int64_t>(i)), model.entries[i])
                    << "round " << round << " phase " << phase << " index " << i;
        }
    }
}

TEST(MediaFinder, WalkOrderFlagsAndMask)
{
    // Listing order is fixed by the memory lister: files and folders mixed.
    MemoryDirectoryLister lister;
    lister.AddFile("/m/a.txt", 10);
    lister.AddFolder("/m/Sub");
    lister.AddFile("/m/B.txt", 20);
    lister.AddFolder("/m/Empty");
    lister.AddFile("/m/Sub/c.txt", 30);
    lister.AddFile("/m/Sub/Deep/d.txt", 40);

    struct Case {
        const char* why;
        bool recurse;
        bool folders;
        int mode;
        const char* mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"subfolders, deepest first, before the folder's own files", true, false, SortNone, "*.*",
         {"/m/Sub/Deep/d.txt", "/m/Sub/c.txt", "/m/a.txt", "/m/B.txt"}},
        {"folders reported before their contents; empty folder appears", true, true, SortNone, "*.*",
         {"/m/Sub", "/m/Sub/Deep", "/m/Sub/Deep/d.txt", "/m/Sub/c.txt", "/m/Empty", "/m/a.txt",
          "/m/B.txt"}},
        {"without recursion only the folder itself", false, false, SortNone, "*.*", {"/m/a.txt", "/m/B.txt"}},
        {"without recursion, with folders", false, true, SortNone, "*", {"/m/Sub", "/m/Empty", "/m/a.txt",
                                                                          "/m/B.txt"}},
        {"path order interleaves subfolder files by bytes", true, false, SortPathAscending, "*.*",
         {"/m/B.txt", "/m/Sub/Deep/d.txt", "/m/Sub/c.txt", "/m/a.txt"}},
        {"path order descending", true, false, SortPathDescending, "*.*",
         {"/m/a.txt", "/m/Sub/c.txt", "/m/Sub/Deep/d.txt", "/m/B.txt"}},
        {"size order, largest first", true, false, SortSizeDescending, "*.*",
         {"/m/Sub/Deep/d.txt", "/m/Sub/c.txt", "/m/B.txt", "/m/a.txt"}},
        {"the mask never keeps the walk out of a folder", true, false, SortNone, "D*", {"/m/Sub/Deep/d.txt"}},
        {"the mask ignores case", true, false, SortNone, "*.TXT",
         {"/m/Sub/Deep/d.txt", "/m/Sub/c.txt", "/m/a.txt", "/m/B.txt"}},
    };
    for (const Case& c : cases) {
        MediaFinder finder(lister);
        std::atomic<std::uint32_t> counter = 0;
        const std::int64_t found = finder.Find("/m/", c.mask, c.recurse, c.mode, c.folders, nullptr, &counter);
        EXPECT_EQ(Paths(finder), c.expected) << c.why;
        EXPECT_EQ(found, static_cast<std::int64_t>(c.expected.size())) << c.why;
        EXPECT_EQ(counter.load(), c.expected.size()) << c.why;
        EXPECT_TRUE(finder.UnreadableFolders().empty()) << c.why;
    }

    MediaFinder finder(lister);
    finder.Find("/m/", "*.*", true, SortNone, true);
    const MediaEntry& folder = finder.GetAt(0);
    EXPECT_EQ(folder.size, 0u);
    EXPECT_TRUE(folder.attributes & FileAttribute::Directory);
}

TEST(MediaFinder, EqualSizesEndInReverseOrderOfDiscovery)
{
    MemoryDirectoryLister lister;
    lister.AddFile("/m/first", 5);
    lister.AddFile("/m/small", 1);
    lister.AddFile("/m/second", 5);
    lister.AddFile("/m/third", 5);
    MediaFinder finder(lister);
    finder.Find("/m/", "*.*", true, SortSizeAscending, false);
    EXPECT_EQ(Paths(finder), (std::vector<std::string>{"/m/small", "/m/third", "/m/second", "/m/first"}));
}

TEST(MediaFinder, CancelStopsTheFolderAndEveryFolderAbove)
{
    MemoryDirectoryLister lister;
    lister.AddFolder("/m/Sub1");
    lister.AddFolder("/m/Sub2");
    lister.AddFile("/m/r.txt");
    lister.AddFolder("/m/Sub1/Inner");
    lister.AddFile("/m/Sub1/s1a.txt");
    lister.AddFile("/m/Sub1/s1b.txt");
    lister.AddFile("/m/Sub1/Inner/i.txt");
    lister.AddFile("/m/Sub2/s2.txt");

    struct Case {
        const char* at;
        std::vector<std::string> reported;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        // Cancelled among Sub1's own files: the rest of them, Sub2 and the
        // root's files are never reported.
        {"/m/Sub1/s1a.txt", {"/m/Sub1/Inner/i.txt", "/m/Sub1/s1a.txt"}, {"/m", "/m/Sub1", "/m/Sub1/Inner"}},
        // Cancelled in the deepest folder: Sub1 lists no files of its own.
        {"/m/Sub1/Inner/i.txt", {"/m/Sub1/Inner/i.txt"}, {"/m", "/m/Sub1", "/m/Sub1/Inner"}},
        {"never", {"/m/Sub1/Inner/i.txt", "/m/Sub1/s1a.txt", "/m/Sub1/s1b.txt", "/m/Sub2/s2.txt", "/m/r.txt"},
         {"/m", "/m/Sub1", "/m/Sub1/Inner", "/m/Sub2"}},
    };
    for (const Case& c : cases) {
        lister.listed.clear();
        std::atomic<int> flag = 0;
        CancellingFinder finder(lister, c.at, flag);
        const std::int64_t found = finder.Find("/m/", "*.*", true, SortNone, false, &flag);
        EXPECT_EQ(finder.seen, c.reported) << c.at;
        EXPECT_EQ(found, static_cast<std::int64_t>(c.reported.size())) << c.at;
        EXPECT_EQ(lister.listed, c.listed) << c.at;
    }
}

TEST(MediaFinder, UnreadableFoldersAreNotedNotDropped)
{
    MemoryDirectoryLister lister;
    lister.AddFile("/m/ok.txt");
    lister.AddFile("/m/Half/got.txt");
    lister.Fail("/m/Half", EIO); // read part of it, then failed
    lister.AddFolder("/m/Closed");
    lister.Fail("/m/Closed", EACCES);

    MediaFinder finder(lister);
    EXPECT_EQ(finder.Find("/m/", "*.*", true, SortPathAscending, false), 2);
    EXPECT_EQ(Paths(finder), (std::vector<std::string>{"/m/Half/got.txt", "/m/ok.txt"}));
    EXPECT_EQ(finder.UnreadableFolders(),
              (std::vector<UnreadableFolder>{{"/m/Half", EIO}, {"/m/Closed", EACCES}}));

    MediaFinder missing(lister);
    EXPECT_EQ(missing.Find("/nowhere/", "*.*", true, SortPathAscending, false), 0);
    EXPECT_EQ(missing.UnreadableFolders(), (std::vector<UnreadableFolder>{{"/nowhere", ENOENT}}));
}

TEST(MediaFinder, IndexOutsideTheEntriesIsRejected)
{
    MemoryDirectoryLister nothing;
    MediaFinder finder(nothing);
    EXPECT_THROW(finder.GetAt(0), std::invalid_argument);
    MediaEntry entry;
    entry.path = "x";
    EXPECT_EQ(finder.OnFileFound(entry, SortNone), 0);
    EXPECT_EQ(finder.GetAt(0).path, "x");
    EXPECT_THROW(finder.GetAt(-1), std::invalid_argument);
    EXPECT_THROW(finder.GetAt(1), std::invalid_argument);
    finder.RemoveAll();
    EXPECT_EQ(finder.GetCount(), 0);
}

TEST(MediaFinder, RealTreeWithLinkLoopAndHiddenFiles)
{
    TempDir dir;
    FixtureTree tree(dir.Path());
    tree.File("Daten/.versteckt", 3);
    tree.File("Daten/Sub/c.txt", 7);
    tree.Folder("Daten/Leer");
    tree.Link("Daten/Sub/schleife", "..");    // a loop back up
    tree.Link("Daten/selbst", "selbst");      // a link to itself
    tree.Link("Daten/zeiger", "Sub/c.txt");   // a link to a file

    PosixDirectoryLister disk;
    MediaFinder finder(disk);
    const std::string prefix = dir.Path() + "/Daten/";
    EXPECT_EQ(finder.Find(prefix, "*.*", true, SortPathAscending, false), 5);
    std::vector<std::string> relative;
    for (const std::string& path : Paths(finder))
        relative.push_back(path.substr(prefix.size()));
    EXPECT_EQ(relative,
              (std::vector<std::string>{".versteckt", "Sub/c.txt", "Sub/schleife", "selbst", "zeiger"}));
    // A link is described as the link: its size is the length of its target.
    EXPECT_EQ(finder.GetAt(4).size, std::string("Sub/c.txt").size());
    EXPECT_TRUE(finder.GetAt(4).attributes & FileAttribute::ReparsePoint);
    EXPECT_TRUE(finder.GetAt(0).attributes & FileAttribute::Hidden);
    EXPECT_EQ(finder.GetAt(1).size, 7u);

    MediaFinder empty(disk);
    EXPECT_EQ(empty.Find(dir.Path() + "/Daten/Leer/", "*.*", true, SortPathAscending, true), 0);
}

// The system's lister, which swaps a folder right after the listing of its
// parent: the walk has seen it as a folder and opens it next.
class SwappingLister : public PosixDirectoryLister {
public:
    std::string parent;                      // the folder whose listing triggers the swap
    std::function<void()> swap;

    int ListFolder(Folder& folder, std::vector<DirectoryItem>& items) override
    {
        const int result = PosixDirectoryLister::ListFolder(folder, items);
        if (folder.Path() == parent && swap)
            std::exchange(swap, nullptr)();
        return result;
    }
};

TEST(MediaFinder, AFolderReplacedAfterItsListingIsNotEntered)
{
    // A folder swapped for a link to /etc used to be followed, and the files
    // there were listed as if they were on the medium.
    const struct {
        const char* what;
        bool link; // else another folder is renamed into its place
    } cases[] = {{"link", true}, {"other folder", false}};
    for (const auto& c : cases) {
        TempDir dir;
        FixtureTree tree(dir.Path());
        tree.File("medium/oben.txt", 1);
        tree.File("medium/Daten/a.txt", 2);
        tree.File("anderswo/geheim.txt", 3);
        SwappingLister lister;
        lister.parent = tree.Path("medium/");
        lister.swap = [&] {
            ASSERT_EQ(std::rename(tree.Path("medium/Daten").c_str(), tree.Path("Daten.alt").c_str()), 0);
            if (c.link)
                ASSERT_EQ(symlink(tree.Path("anderswo").c_str(), tree.Path("medium/Daten").c_str()), 0);
            else
                ASSERT_EQ(std::rename(tree.Path("anderswo").c_str(), tree.Path("medium/Daten").c_str()), 0);
        };

        MediaFinder finder(lister);
        EXPECT_EQ(finder.Find(tree.Path("medium/"), "*.*", true, SortPathAscending, false), 1) << c.what;
        EXPECT_EQ(Paths(finder), std::vector<std::string>{tree.Path("medium/oben.txt")}) << c.what;
        EXPECT_EQ(finder.UnreadableFolders(), (std::vector<UnreadableFolder>{{tree.Path("medium/Daten"), ESTALE}}))
            << c.what;
    }
}

namespace {

// Makes `levels` folders one inside the other, each named `nameLength`
// characters long and holding one file, through handles: the paths grow far
// beyond PATH_MAX. Returns the files' paths.
std::vector<std::string> MakeDeepTree(const std::string& root, int levels, std::size_t nameLength)
{
    std::vector<std::string> files;
    std::string path = root + "/";
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const std::string file = "datei-" + std::to_string(level) + ".txt";
        const int made = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made < 0)
            break;
        close(made);
        files.push_back(path + file);
        std::string folder = "ordner-" + std::to_string(level) + "-";
        folder.resize(nameLength, 'x');
        const int inner = mkdirat(fd, folder.c_str(), 0755) == 0
                              ? openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        close(fd);
        fd = inner;
        path += folder + "/";
    }
    if (fd >= 0)
        close(fd);
    return files;
}

// Removes everything in the folder open as `fd` (closed here), through
// handles as well.
void EmptyThroughHandles(int fd)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::pair<std::string, bool>> names;
    while (const dirent* record = readdir(dir)) {
        const std::string name = record->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name, record->d_type == DT_DIR);
    }
    for (const auto& [name, folder] : names) {
        if (folder) {
            const int inner = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0)
                EmptyThroughHandles(inner);
        }
        unlinkat(fd, name.c_str(), folder ? AT_REMOVEDIR : 0);
    }
    closedir(dir);
}

} // namespace

TEST(MediaFinder, PathsBeyondPathMaxAreWalked)
{
    // 40 levels of 210-character names: the deepest file's path has over
    // 8 000 characters; only the files within 4 096 bytes were listed.
    TempDir dir;
    const std::string root = dir.File("tief");
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    std::vector<std::string> files = MakeDeepTree(root, 40, 210);
    ASSERT_EQ(files.size(), 40u);
    ASSERT_GT(files.back().size(), 8000u);

    PosixDirectoryLister lister;
    MediaFinder finder(lister);
    const std::int64_t found = finder.Find(root + "/", "*.*", true, SortPathAscending, false);
    const std::vector<UnreadableFolder> unreadable = finder.UnreadableFolders();
    const std::vector<std::string> paths = Paths(finder);
    EmptyThroughHandles(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    EXPECT_EQ(found, 40);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(paths, files);
    EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " unreadable, the first " << unreadable[0].path.size()
                                    << " characters long";
}

TEST(MediaEntry, TimesOutsideTheTimeValueBecomeZero)
{
    struct Case {
        std::int64_t in;
        std::int64_t out;
    };
    const Case cases[] = {
        {0, 0},
        {1173052800, 1173052800},
        {-1, 0},                      // 1969: before the time value starts
        {-2208988801, 0},             // before 1900
        {32535215999, 32535215999},   // last second of the year 3000
        {32535216000, 0},             // the year 3001
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaEntry::TimeValue(c.in), c.out) << c.in;

    MediaEntry entry;
    EXPECT_EQ(entry.attributes, 0xFFFFFFFFu);
    DirectoryItem item;
    item.name = "n.txt";
    item.attributes = FileAttribute::Normal;
    item.size = 5ull << 30;
    item.created = -5;
    item.written = 100;
    entry.Fill("/a/", item);
    EXPECT_EQ(entry.path, "/a/n.txt");
    EXPECT_EQ(entry.size, 5ull << 30);
    EXPECT_EQ(entry.created, 0);
    EXPECT_EQ(entry.written, 100);
}
