#include "platform/SafeFileWriter.h"
#include "platform/TempFiles.h"
#include "support/TempDir.h"
#include "support/WriteFaultLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvex;
using orvex::test::TempDir;

namespace {

bool Save(const std::string& target, const std::string& content, std::string* error = nullptr)
{
    const SaveResult failed = SaveFileContent(target, content);
    if (error)
        *error = failed ? failed->message : std::string();
    return !failed;
}

std::string LinkText(const std::string& path)
{
    char text[4096];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    return length < 0 ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The user nobody, whom root becomes to meet the permissions of an ordinary
// user (root may write every file).
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Runs `check` as nobody in a child process when the test runs as root,
// otherwise directly; true when it returned true.
bool AsOrdinaryUser(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0 && check();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(SafeFileWriter, CommitReplacesTargetAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string target = dir.Write("list.ome", "old");
    chmod(target.c_str(), 0640);
    SafeFileWriter writer(target);
    ASSERT_EQ(writer.Open(), std::nullopt);
    EXPECT_TRUE(writer.Write("new content"));
    // Until the commit the old file stands as it was.
    EXPECT_EQ(test::ReadFile(target), "old");
    ASSERT_EQ(writer.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadFile(target), "new content");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFileWriter, AFullDiskAtAnyOperationKeepsTheOldFile)
{
    // Three writes, then flush, fsync, close and rename: a full disk at
    // each of them, over an old file and where there was none.
    TempDir dir;
    const std::string old = dir.Write("list.xls", "previous workbook");
    for (const std::string& target : {old, dir.File("neu.xls")}) {
        const std::size_t operations = test::FailEveryWrite(target, [&](WriteFaults& faults) {
            SafeFileWriter writer(target, &faults);
            if (SaveResult failed = writer.Open())
                return failed;
            for (const char* piece : {"eins", "zwei", "drei"})
                writer.Write(piece);
            EXPECT_EQ(writer.Ok(), !faults.Fired());
            return writer.Commit();
        });
        EXPECT_EQ(operations, 8u) << "create, three writes, flush, fsync, close, rename";
        EXPECT_EQ(test::ReadFile(target), "einszweidrei");
    }
}

TEST(SafeFileWriter, TheFirstFailureIsTheOneReported)
{
    TempDir dir;
    WriteFaults faults(2, EIO);
    SafeFileWriter writer(dir.File("x.ome"), &faults);
    ASSERT_EQ(writer.Open(), std::nullopt);
    EXPECT_FALSE(writer.Write("a"));
    EXPECT_FALSE(writer.Write("b")) << "nothing is written after a failure";
    const SaveResult failed = writer.Commit();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->path, dir.File("x.ome"));
    EXPECT_EQ(failed->reason, FileErrorReason(EIO));
    EXPECT_EQ(failed->message, "Fehler beim Schreiben der Datei " + dir.File("x.ome") + ": " + FileErrorReason(EIO));
    EXPECT_EQ(faults.Count(), 2u) << "the second write and the commit touch the disk no more";
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, AbandonedWriterRemovesTemporaryFile)
{
    TempDir dir;
    {
        SafeFileWriter writer(dir.File("never.ome"));
        ASSERT_EQ(writer.Open(), std::nullopt);
        writer.Write("partial");
    }
    EXPECT_FALSE(test::Exists(dir.File("never.ome")));
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, MissingFolderOrFolderTargetFails)
{
    TempDir dir;
    SafeFileWriter missing(dir.File("no/such/folder/x.ome"));
    const SaveResult failed = missing.Open();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->path, dir.File("no/such/folder/x.ome"));
    EXPECT_EQ(failed->reason, "nicht vorhanden");
    SafeFileWriter folder(dir.Path());
    EXPECT_NE(folder.Open(), std::nullopt);
}

TEST(TempFiles, ExclusiveFilesWithPrivateMode)
{
    TempDir dir;
    const std::string a = CreateTempFile("LST", dir.Path());
    const std::string b = CreateTempFile("LST", dir.Path());
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a, b);
    struct stat info {};
    ASSERT_EQ(stat(a.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "LST"), 2);
    const std::string guid = NewGuidHex();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(guid, NewGuidHex());
}

TEST(TempFiles, TheTemporaryFolderIsTmpdirWhenItNamesAFolderElseTmp)
{
    TempDir dir;
    const std::string file = dir.Write("datei", "x");
    const struct {
        const char* name;
        std::string tmpdir; // "-": unset
        std::string expected;
    } cases[] = {
        {"unset", "-", "/tmp"},
        {"empty", "", "/tmp"},
        {"a folder", dir.Path(), dir.Path()},
        {"trailing slashes go", dir.Path() + "//", dir.Path()},
        {"the root stays the root", "/", "/"},
        {"a missing folder", dir.File("fehlt"), "/tmp"},
        {"a file is no folder", file, "/tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TempDirectoryFrom(c.tmpdir == "-" ? nullptr : c.tmpdir.c_str()), c.expected) << c.name;
    // Without a folder of its own a temporary file goes to /tmp.
    const TempFileGuard fallback(CreateTempFile("orvex-test-", ""));
    ASSERT_FALSE(fallback.Path().empty());
    EXPECT_TRUE(fallback.Path().starts_with("/tmp/orvex-test-")) << fallback.Path();
}

TEST(SafeFileWriter, TargetsThatAreNoRegularFilesAreRefusedAndKept)
{
    // Renaming over a device or a FIFO would put a file in its place (as
    // root, `--save /dev/null` would replace the system's /dev/null). The
    // device here is /dev/null itself, reached through a link.
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("f.ome").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", dir.File("null").c_str()), 0);
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"f.ome", "benannte Pipe"}, {"null", "Gerätedatei"}};
    for (const auto& c : cases) {
        const std::string target = dir.File(c.name);
        std::string error;
        EXPECT_FALSE(Save(target, "inventory", &error)) << c.name;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_NE(error.find(c.kind), std::string::npos) << error;
        EXPECT_NE(error.find("keine gewöhnliche Datei"), std::string::npos) << error;
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(dir.File("f.ome"))));
    EXPECT_EQ(LinkText(dir.File("null")), "/dev/null");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, FilesTheUserMayNotWriteAreRefused)
{
    // The rename needs only the folder's permission: a write-protected file
    // and another user's file in a folder open to all were replaced, and the
    // replacement then belonged to the saving user.
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const std::string protectedFile = dir.Write("schreibgeschuetzt.ome", "alt");
    ASSERT_EQ(chmod(protectedFile.c_str(), 0444), 0);
    std::string othersFile;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(protectedFile.c_str(), kNobody, kNoGroup), 0);
        othersFile = dir.Write("fremd.ome", "alt");
        ASSERT_EQ(chmod(othersFile.c_str(), 0644), 0);
    }
    if (!AsOrdinaryUser([&] { return access(dir.Path().c_str(), W_OK | X_OK) == 0; }))
        GTEST_SKIP() << "the user nobody cannot reach " << dir.Path() << " (a private TMPDIR)";
    const bool refused = AsOrdinaryUser([&] {
        std::string error;
        bool ok = !Save(protectedFile, "neu", &error) && error.find("Zugriff verweigert") != std::string::npos;
        if (!othersFile.empty())
            ok = ok && !Save(othersFile, "neu");
        // The folder itself takes new files: only the files were refused.
        return ok && Save(dir.File("neu.ome"), "neu");
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(test::ReadFile(protectedFile), "alt");
    EXPECT_EQ(ModeOf(protectedFile) & 0777, 0444u);
    if (!othersFile.empty()) {
        EXPECT_EQ(test::ReadFile(othersFile), "alt");
    }
    EXPECT_EQ(test::ReadFile(dir.File("neu.ome")), "neu");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);

    if (geteuid() == 0) {
        // Root may write every file, as it could in place; the replacement
        // keeps the owner and the mode of the file it replaces.
        ASSERT_TRUE(Save(protectedFile, "von root"));
        struct stat info {};
        ASSERT_EQ(stat(protectedFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kNobody);
        EXPECT_EQ(info.st_mode & 0777, 0444u);
    }
}

TEST(SafeFileWriter, ALinkStandsForItsTargetWhichIsReplacedWithItsMode)
{
    TempDir dir;
    const std::string real = dir.Write("Ablage/inventar.ome", "alt");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    dir.Write("Ablage/zweites.ome", "alt");
    ASSERT_EQ(symlink("Ablage/inventar.ome", dir.File("relativ.ome").c_str()), 0);
    ASSERT_EQ(symlink(real.c_str(), dir.File("absolut.ome").c_str()), 0);
    ASSERT_EQ(symlink("zweites.ome", dir.File("Ablage/kette.ome").c_str()), 0);
    ASSERT_EQ(symlink("Ablage/kette.ome", dir.File("kette.ome").c_str()), 0);
    ASSERT_EQ(symlink("Ablage/neu.ome", dir.File("ins-leere.ome").c_str()), 0);
    const struct {
        const char* link;
        const char* real;
    } cases[] = {
        {"relativ.ome", "Ablage/inventar.ome"},
        {"absolut.ome", "Ablage/inventar.ome"},
        {"kette.ome", "Ablage/zweites.ome"},   // a link to a link
        {"ins-leere.ome", "Ablage/neu.ome"},   // a dangling link: its target is made
    };
    for (const auto& c : cases) {
        const std::string link = dir.File(c.link);
        const std::string linkText = LinkText(link);
        const std::string content = std::string("über ") + c.link;
        ASSERT_TRUE(Save(link, content)) << c.link;
        EXPECT_EQ(LinkText(link), linkText) << c.link << " is still the same link";
        EXPECT_EQ(test::ReadFile(dir.File(c.real)), content) << c.link;
    }
    EXPECT_EQ(ModeOf(real) & 0777, 0640u);
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.File("Ablage"), "."), 0);

    // A link to a folder or a link loop is refused like what it ends in.
    ASSERT_EQ(symlink("Ablage", dir.File("ordner.ome").c_str()), 0);
    ASSERT_EQ(symlink("schleife.ome", dir.File("schleife.ome").c_str()), 0);
    EXPECT_FALSE(Save(dir.File("ordner.ome"), "x"));
    std::string error;
    EXPECT_FALSE(Save(dir.File("schleife.ome"), "x", &error));
    EXPECT_NE(error.find("symbolische Verknüpfungen"), std::string::npos) << error;
    EXPECT_EQ(LinkText(dir.File("ordner.ome")), "Ablage");
}

TEST(SafeFileWriter, EveryNameTheFileSystemTakesCanBeSaved)
{
    // The temporary name was the target's with 34 characters more, too long
    // beside a name of 222 bytes or more.
    TempDir dir;
    for (const std::size_t length : {std::size_t{244}, std::size_t{255}}) {
        const std::string target = dir.File(std::string(length - 4, 'n') + ".ome");
        ASSERT_TRUE(Save(target, "inventory")) << length;
        EXPECT_EQ(test::ReadFile(target), "inventory");
        ASSERT_TRUE(Save(target, "again")) << length;
        EXPECT_EQ(test::ReadFile(target), "again");
    }
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, AFailureNamesItsCause)
{
    TempDir dir;
    const std::string old = dir.Write("alt.xls", "previous workbook");
    std::string error;
    EXPECT_FALSE(Save(dir.File("fehlt/x.ome"), "x", &error));
    EXPECT_NE(error.find("nicht vorhanden"), std::string::npos) << error;
    EXPECT_FALSE(Save(dir.File(std::string(256, 'n')), "x", &error));
    EXPECT_NE(error.find("zu lang"), std::string::npos) << error;

    // A file size limit fails the write as a full disk would.
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = Save(old, std::string(100000, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("zu groß"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFile(old), "previous workbook");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}
