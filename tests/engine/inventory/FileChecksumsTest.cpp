/*
 * Tests the computing of SHA-256 digests of files and the text file that stores them.
 * ComputeChecksums gives one FileChecksum per path, in the order of the paths, with either a
 * digest or a reason. ChecksumText turns them into lines as sha256sum writes them,
 * ParseChecksumText reads such lines into a map from path to digest, and WriteChecksumFile and
 * ReadChecksumFile do the same through a file. Published digests, the real tool and damaged input
 * serve as outside checks.
 */
#include "inventory/FileChecksums.h"

#include "support/WriteFaultLoop.h"
#include "support/Fifo.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace orvex;
using orvex::test::FixtureTree;
using orvex::test::TempDir;
using orvex::test::WatchedFifo;

namespace {

// The published test values of SHA-256 (FIPS 180-2, appendix B).
constexpr const char* kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* kMillionA = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

std::vector<std::string> PathsOf(const std::vector<FileChecksum>& checksums)
{
    std::vector<std::string> paths;
    for (const FileChecksum& checksum : checksums)
        paths.push_back(checksum.path);
    return paths;
}

// The output of coreutils' sha256sum for `paths` below `root`, in that order.
std::string Sha256sumOutput(const std::string& root, const std::vector<std::string>& paths)
{
    TempDir list;
    // Each name ends with a NUL because names may contain blanks and line feeds; xargs -0 splits
    // at that byte alone.
    std::string names;
    for (const std::string& path : paths)
        names += path + '\0';
    const std::string listFile = list.Write("names", names);
    // The cd makes the tool print paths relative to `root`, the form ComputeChecksums gets them
    // in, and the -- keeps a name with a leading dash from being taken for an option.
    const std::string command = "cd '" + root + "' && xargs -0 sha256sum -- < '" + listFile + "'";
    // Without a pipe the result is empty, which the calling test catches with an assertion of its
    // own.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char block[4096];
    while (const std::size_t got = std::fread(block, 1, sizeof block, pipe))
        output.append(block, got);
    pclose(pipe);
    return output;
}

TEST(FileChecksums, DigestsAreThoseOfTheTestValuesForAnyBlockAndThreadCount)
{
    TempDir dir;
    FixtureTree tree(dir.Path());
    tree.Text("empty", "");
    tree.Text("abc", "abc");
    tree.Text("a/b/million", std::string(1000000, 'a'));
    const std::vector<std::string> paths = {"empty", "abc", "a/b/million"};
    struct Case {
        const char* name;
        unsigned threads;
        // The file of 1000000 bytes spans 245 blocks of 4096: 244 full ones make 999424, and the
        // last holds 576. A block of 1 << 20 (1048576) takes it whole.
        std::size_t blockSize; // smaller than the file: the digest runs over many reads
    } const cases[] = {{"one thread, big blocks", 1, 1 << 20}, {"one thread, 4 KiB blocks", 1, 4096},
                       {"three threads", 3, 4096}, {"one per core", 0, 64 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChecksumOptions options;
        options.threads = c.threads;
        options.blockSize = c.blockSize;
        // New for each case, because the totals expected below are those of a single run.
        ChecksumProgress progress;
        options.progress = &progress;
        const std::vector<FileChecksum> checksums = ComputeChecksums(dir.Path(), paths, options);
        ASSERT_EQ(checksums.size(), 3u);
        EXPECT_EQ(PathsOf(checksums), paths);
        EXPECT_EQ(checksums[0].digest, kEmpty);
        EXPECT_EQ(checksums[1].digest, kAbc);
        EXPECT_EQ(checksums[2].digest, kMillionA);
        for (const FileChecksum& checksum : checksums)
            EXPECT_TRUE(checksum.Ok() && checksum.error == 0 && checksum.reason.empty()) << checksum.reason;
        EXPECT_EQ(progress.files.load(), 3u);
        EXPECT_EQ(progress.bytes.load(), 1000003u);
    }
    // The in-memory hash has to match the constants too, since later tests use Sha256Hex as their
    // reference.
    EXPECT_EQ(Sha256Hex(""), kEmpty);
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), kMillionA);
}

// Many files on many threads, the biggest begun first: every result stays at
// the place of its path, whatever order the threads finished in.
TEST(FileChecksums, ResultsKeepThePathOrderWithSizeHints)
{
    TempDir dir;
    FixtureTree tree(dir.Path());
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    ChecksumOptions options;
    options.threads = 6;
    options.blockSize = 4096;
    // File i holds i times one letter, and every 50th has 100000 more: file 50 is 100050 times
    // 'y'. No two files have the same length, so a result at the wrong place would show a wrong
    // digest.
    for (int i = 0; i < 300; ++i) {
        paths.push_back("d" + std::to_string(i % 7) + "/f" + std::to_string(i));
        // Every 50th file spans many blocks.
        contents.push_back(std::string(i % 50 == 0 ? 100000 + i : i, static_cast<char>('a' + i % 26)));
        tree.Text(paths.back(), contents.back());
        // The hints run parallel to `paths`: entry i is the size of file i.
        options.sizeHints.push_back(contents.back().size());
    }
    const std::vector<FileChecksum> checksums = ComputeChecksums(dir.Path(), paths, options);
    ASSERT_EQ(checksums.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(checksums[i].path, paths[i]);
        EXPECT_EQ(checksums[i].digest, Sha256Hex(contents[i])) << paths[i];
    }
}

TEST(FileChecksums, WhatCannotBeReadHasItsReasonAndIsNotFollowedOrOpened)
{
    TempDir dir;
    FixtureTree tree(dir.Path());
    tree.Text("real/file", "inhalt");
    tree.Link("link", "real/file");
    tree.Link("linked", "real");
    tree.Link("outside", "/etc/hostname");
    tree.Folder("folder");
    WatchedFifo fifo(tree.Path("fifo"), std::chrono::milliseconds(500));
    ASSERT_EQ(mknod(tree.Path("socket").c_str(), S_IFSOCK | 0600, 0), 0);
    struct Case {
        // "real/../../x" is below the root in its first step only: "real/.." is the root again,
        // and the second ".." leaves it.
        const char* path;
        // 0 where the path leads to something other than a regular file; the reason alone then
        // tells what was found. Paths that cannot be followed have an errno value.
        int error;
        const char* reason;
    } const cases[] = {
        {"link", 0, "eine symbolische Verknüpfung, keine gewöhnliche Datei"},
        {"outside", 0, "eine symbolische Verknüpfung, keine gewöhnliche Datei"},
        // The walk never enters a link to a folder; neither does the reading.
        {"linked/file", ELOOP, "der Pfad führt über eine symbolische Verknüpfung"},
        {"real/../../x", EXDEV, "der Pfad führt aus dem Ordner hinaus"},
        {"folder", 0, "ein Ordner, keine Datei"},
        // Opening a FIFO for reading would wait for a writer.
        {"fifo", 0, "eine benannte Pipe, keine gewöhnliche Datei"},
        {"socket", 0, "ein Socket, keine gewöhnliche Datei"},
        {"gone", ENOENT, "nicht vorhanden"},
        {"real/file/below", ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
    };
    // The readable file takes index 0, so the result of cases[i] stands at i + 1. Its digest shows
    // that the failures beside it do no harm.
    std::vector<std::string> paths = {"real/file"};
    for (const Case& c : cases)
        paths.push_back(c.path);
    const std::vector<FileChecksum> checksums = ComputeChecksums(dir.Path(), paths);
    ASSERT_EQ(checksums.size(), paths.size());
    EXPECT_EQ(checksums[0].digest, Sha256Hex("inhalt"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FileChecksum& checksum = checksums[i + 1];
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(checksum.path, cases[i].path);
        EXPECT_FALSE(checksum.Ok());
        EXPECT_EQ(checksum.error, cases[i].error);
        EXPECT_EQ(checksum.reason, cases[i].reason);
    }
    // The right reason would not prove that the FIFO was left unopened, so the watcher is asked as
    // well.
    EXPECT_EQ(fifo.Rescues(), 0);
}

TEST(FileChecksums, AReadFaultIsReported)
{
    // Reading /proc/self/mem from its start fails: address 0 is not mapped.
    const std::vector<FileChecksum> checksums = ComputeChecksums("/proc/self", {"mem"});
    ASSERT_EQ(checksums.size(), 1u);
    EXPECT_FALSE(checksums[0].Ok());
    // The fault arises in the read, after the file has been opened, unlike the missing and blocked
    // paths of the test above.
    EXPECT_EQ(checksums[0].error, EIO);
    EXPECT_EQ(checksums[0].reason, "Ein-/Ausgabefehler des Datenträgers");
}

TEST(FileChecksums, AMissingRootOrACancelLeavesEveryFileWithItsReason)
{
    TempDir dir;
    dir.Write("a", "a");
    dir.Write("b", "b");
    // Only the root is missing, yet each path gets an entry with that error, so the results still
    // match the paths one to one.
    const std::vector<FileChecksum> missing = ComputeChecksums(dir.File("none"), {"a", "b"});
    ASSERT_EQ(missing.size(), 2u);
    for (const FileChecksum& checksum : missing) {
        EXPECT_FALSE(checksum.Ok());
        EXPECT_EQ(checksum.error, ENOENT);
        EXPECT_EQ(checksum.reason, "Ordner nicht lesbar: nicht vorhanden");
    }

    // Set before the call, so no file is read at all and the outcome does not depend on timing.
    const std::atomic<int> cancel{1};
    ChecksumProgress progress;
    ChecksumOptions options;
    options.cancelFlag = &cancel;
    options.progress = &progress;
    const std::vector<FileChecksum> cancelled = ComputeChecksums(dir.Path(), {"a", "b"}, options);
    ASSERT_EQ(cancelled.size(), 2u);
    for (const FileChecksum& checksum : cancelled) {
        EXPECT_FALSE(checksum.Ok());
        EXPECT_EQ(checksum.error, ECANCELED);
        EXPECT_EQ(checksum.reason, "nicht gelesen (abgebrochen)");
    }
    // Finished, if unread: a progress display reaches its end.
    EXPECT_EQ(progress.files.load(), 2u);
    EXPECT_TRUE(ComputeChecksums(dir.Path(), {}).empty());
}

// The names a medium may hold, with the line sha256sum writes for each
// (coreutils 9.1: a backslash, a line feed or a carriage return escapes the
// whole line).
struct NameCase {
    const char* why;
    std::string path;
    // The complete line with its line feed. If the name needs escaping, a backslash stands before
    // the digest and marks the whole line as escaped.
    std::string line;
};

// Any 64 hex digits will do, because writing and parsing a line never looks at the file.
const std::string kDigest(64, 'a');

// Two tests share this list: one compares with the fixed lines, the other creates files of these
// names and asks sha256sum itself. In the entry with all three, the path is a backslash, the
// letter n, a line feed and a carriage return; the backslash is doubled, the n stays, and the
// other two become \n and \r.
std::vector<NameCase> NameCases()
{
    return {
        {"plain", "dir/file.txt", kDigest + "  dir/file.txt\n"},
        {"blanks are not escaped", "a b  c", kDigest + "  a b  c\n"},
        {"a tab is not escaped", "a\tb", kDigest + "  a\tb\n"},
        {"umlaut in UTF-8", "Größe/ä.txt", kDigest + "  Größe/ä.txt\n"},
        {"a byte that is no UTF-8 stays a byte", "\xe4rger", kDigest + "  \xe4rger\n"},
        {"backslash", "back\\slash", "\\" + kDigest + "  back\\\\slash\n"},
        {"line feed", "new\nline", "\\" + kDigest + "  new\\nline\n"},
        {"carriage return", "cr\rx", "\\" + kDigest + "  cr\\rx\n"},
        {"all three and a literal \\n", "\\n\n\r", "\\" + kDigest + "  \\\\n\\n\\r\n"},
        {"a leading blank and star", " *x", kDigest + "   *x\n"},
    };
}

TEST(FileChecksums, LinesAreEscapedAsSha256sumWritesThemAndReadBack)
{
    std::vector<FileChecksum> checksums;
    std::string expectedText;
    for (const NameCase& c : NameCases()) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ChecksumLine(c.path, kDigest), c.line);
        std::map<std::string, std::string> digests;
        EXPECT_EQ(ParseChecksumText(c.line, digests), std::nullopt);
        EXPECT_EQ(digests, (std::map<std::string, std::string>{{c.path, kDigest}}));
        checksums.push_back({c.path, kDigest, 0, {}});
        expectedText += c.line;
    }
    // A file without a digest has no line.
    checksums.push_back({"unlesbar", "", EIO, "Ein-/Ausgabefehler des Datenträgers"});
    EXPECT_EQ(ChecksumText(checksums), expectedText);
}

// The same names on disk: our file is exactly what sha256sum writes.
TEST(FileChecksums, TheTextIsByteForByteThatOfSha256sum)
{
    TempDir dir;
    FixtureTree tree(dir.Path());
    std::vector<std::string> paths;
    for (const NameCase& c : NameCases()) {
        // The content differs from file to file, so each digest is different and a mixed-up line
        // would show.
        tree.Text(c.path, c.why);
        paths.push_back(c.path);
    }
    // 3145733 bytes, five more than 3 MiB, so the size is no whole number of blocks.
    tree.Text("big", std::string(3 * 1024 * 1024 + 5, 'x'));
    paths.push_back("big");
    const std::vector<FileChecksum> checksums = ComputeChecksums(dir.Path(), paths);
    const std::string expected = Sha256sumOutput(dir.Path(), paths);
    // Otherwise a tool that did not run would look like a wrong checksum text.
    ASSERT_FALSE(expected.empty()) << "sha256sum did not run";
    EXPECT_EQ(ChecksumText(checksums), expected);
}

TEST(FileChecksums, ReadingAcceptsWhatSha256sumAcceptsAndNamesTheFirstBadLine)
{
    const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    std::map<std::string, std::string> digests;
    // The upper-case digest comes back in lower case, the star marks binary mode and is not part
    // of the name, and a CR before the line feed belongs to the line end. In the escaped line the
    // name keeps the carriage return written as \r, while the real one behind it is dropped.
    EXPECT_EQ(ParseChecksumText("# Kommentar\n\n" + upper + " *binär\n" + kDigest + "  CR LF\r\n\\" + kDigest +
                                    "  cr\\r\r\n" + kDigest + "  ohne Zeilenende",
                                digests),
              std::nullopt);
    EXPECT_EQ(digests, (std::map<std::string, std::string>{
                           {"binär", kAbc}, {"CR LF", kDigest}, {"cr\r", kDigest}, {"ohne Zeilenende", kDigest}}));

    struct Case {
        const char* why;
        std::string text;
        const char* message;
    } const cases[] = {
        {"one blank only", kDigest + "  gut\n" + kDigest + " name\n", "Zeile 2 ist keine Prüfsummenzeile"},
        {"digest too short", kDigest.substr(1) + "  name\n", "Zeile 1 ist keine Prüfsummenzeile"},
        {"not hexadecimal", std::string(64, 'g') + "  name\n", "Zeile 1 ist keine Prüfsummenzeile"},
        {"no name", kDigest + "  \n", "Zeile 1 ist keine Prüfsummenzeile"},
        {"unknown escape", "\\" + kDigest + "  a\\tb\n", "Zeile 1 ist keine Prüfsummenzeile"},
        {"escape at the end", "\\" + kDigest + "  a\\\n", "Zeile 1 ist keine Prüfsummenzeile"},
        {"a file twice", kDigest + "  a\n" + kDigest + "  b\n" + kDigest + "  a\n",
         "Zeile 3 nennt die Datei a ein zweites Mal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts with an empty map, so that no name from an earlier text can count as a
        // second mention.
        digests.clear();
        const Failure failure = ParseChecksumText(c.text, digests);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->starts_with(c.message)) << *failure;
    }
}

TEST(FileChecksums, TheFileIsWrittenSafelyAndReadBack)
{
    TempDir dir;
    const std::vector<FileChecksum> checksums = {{"x\ny", kDigest, 0, {}}, {"z", std::string(64, 'b'), 0, {}}};
    const std::string file = dir.File("sums.sha256");
    ASSERT_EQ(WriteChecksumFile(file, checksums), std::nullopt);
    EXPECT_EQ(orvex::test::ReadFile(file), ChecksumText(checksums));
    std::map<std::string, std::string> digests;
    ASSERT_EQ(ReadChecksumFile(file, digests), std::nullopt);
    EXPECT_EQ(digests, (std::map<std::string, std::string>{{"x\ny", kDigest}, {"z", std::string(64, 'b')}}));

    // A target that cannot be written keeps nothing half-written.
    test::FailEveryWrite(file, [&](WriteFaults& faults) { return WriteChecksumFile(file, {checksums[1]}, &faults); });
    // After the failed attempts one write went through: the file now holds the single line for z
    // instead of the two lines from before.
    EXPECT_EQ(orvex::test::ReadFile(file), ChecksumText({checksums[1]}));
    const SaveResult failure = WriteChecksumFile(dir.File("no/such/folder/sums"), checksums);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, "nicht vorhanden");
    const Failure missing = ReadChecksumFile(dir.File("none"), digests);
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("kann nicht gelesen werden"), std::string::npos) << *missing;
    dir.Write("bad", "kein Inhalt\n");
    const Failure bad = ReadChecksumFile(dir.File("bad"), digests);
    ASSERT_TRUE(bad.has_value());
    // The message for the file carries on the one from ParseChecksumText, with its line number
    // counted from 1.
    EXPECT_NE(bad->find("ist fehlerhaft: Zeile 1"), std::string::npos) << *bad;
}

} // namespace
