/*
 * Takes SafeFileWriter through Open, Write and Commit in real temporary folders. New content must
 * reach the target at Commit only, and a writer that fails or is dropped must leave the target as
 * it was and no dot-file beside it. The last test checks the helpers that create temporary files
 * and GUID strings.
 */
#include "platform/SafeFileWriter.h"
#include "platform/TempFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvex;
using orvex::test::TempDir;

namespace {

// The limit is set by a static call and outlasts any one writer. The destructor lifts it even when
// an ASSERT leaves the test early, so later tests don't inherit a full disk.
struct DiskFullScope {
    explicit DiskFullScope(std::size_t bytes) { SafeFileWriter::SimulateDiskFullAfter(bytes); }
    ~DiskFullScope() { SafeFileWriter::SimulateDiskFullAfter(std::nullopt); }
};

} // namespace

TEST(SafeFileWriter, CommitReplacesTargetAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string target = dir.Write("list.ome", "old");
    // This mode differs from the 0600 of a fresh private temporary file, so the check at the end
    // shows that the old file's permissions were carried over.
    chmod(target.c_str(), 0640);
    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.Write("new content"));
    // Until the commit the old file stands as it was.
    EXPECT_EQ(test::ReadFile(target), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadFile(target), "new content");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFileWriter, FailedWriteKeepsOldFile)
{
    TempDir dir;
    const std::string target = dir.Write("list.xls", "previous workbook");
    {
        DiskFullScope full(4);
        SafeFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        EXPECT_FALSE(writer.Write("more than four bytes"));
        // Commit has to refuse after a failed Write, or a cut-off file would replace the workbook.
        EXPECT_FALSE(writer.Commit());
        EXPECT_FALSE(writer.ErrorText().empty());
    }
    EXPECT_EQ(test::ReadFile(target), "previous workbook");
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, AbandonedWriterRemovesTemporaryFile)
{
    TempDir dir;
    {
        SafeFileWriter writer(dir.File("never.ome"));
        ASSERT_TRUE(writer.Open());
        writer.Write("partial");
    }
    // Looked at after the block, once the writer's destructor has run without a Commit.
    EXPECT_FALSE(test::Exists(dir.File("never.ome")));
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0);
}

TEST(SafeFileWriter, MissingFolderOrFolderTargetFails)
{
    TempDir dir;
    SafeFileWriter missing(dir.File("no/such/folder/x.ome"));
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(missing.ErrorText().find("x.ome"), std::string::npos);
    SafeFileWriter folder(dir.Path());
    EXPECT_FALSE(folder.Open());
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
