#include "platform/IniFile.h"
#include "platform/FileReading.h"
#include "platform/MountTable.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <unistd.h>

using namespace orvex;
using orvex::test::TempDir;
using orvex::test::WatchedFifo;

TEST(FileReading, WholeFilesAndWhatIsNoFile)
{
    TempDir dir;
    std::string bytes = "stale";
    const std::string content("a\0b\r\nc", 6);
    ASSERT_TRUE(ReadWholeFile(dir.Write("plain.bin", content), bytes));
    EXPECT_EQ(bytes, content);
    ASSERT_TRUE(ReadWholeFile(dir.Write("empty.txt", ""), bytes));
    EXPECT_EQ(bytes, "");

    EXPECT_FALSE(ReadWholeFile(dir.File("missing.txt"), bytes));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), bytes)) << "a folder";
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(ReadWholeFile("/dev/null", bytes)) << "a device is no data file";

    // A data file beyond the limit is not read at all (sparse: no room
    // taken on the disk).
    const std::string huge = dir.Write("huge.ini", "[COMPANY]\nNAME=x\n");
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxWholeFileBytes + 1)), 0);
    EXPECT_FALSE(ReadWholeFile(huge, bytes));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(bytes, "");

    // Files of the process file system report size 0 but have content.
    ASSERT_TRUE(ReadWholeFile("/proc/self/mountinfo", bytes));
    EXPECT_FALSE(bytes.empty());
}

TEST(FileReading, ReadersOfWholeFilesTakeAFolderAsAMissingFile)
{
    // Company.ini or the mount table replaced by a folder used to end the
    // program from inside the stream library.
    TempDir dir;
    dir.Write("Company.ini/inside", "[COMPANY]\nNAME=x\n");
    EXPECT_EQ(IniFile::GetValue(dir.File("Company.ini"), "[COMPANY]", "NAME"), "");
    EXPECT_TRUE(MountTable::Read(dir.Path()).Entries().empty());
}

TEST(FileReading, AFifoReadsAsMissingWithoutWaiting)
{
    // Opening a FIFO for reading used to wait for a writer for ever; a link
    // to one is no different.
    TempDir dir;
    WatchedFifo fifo(dir.File("Company.ini"));
    ASSERT_EQ(symlink(fifo.Path().c_str(), dir.File("BookNo.ini").c_str()), 0);
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeFile(fifo.Path(), bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(IniFile::GetValue(fifo.Path(), "[COMPANY]", "NAME"), "");
    EXPECT_EQ(IniFile::GetValue(dir.File("BookNo.ini"), "[BOOKNO]", "NO"), "");
    EXPECT_EQ(fifo.Rescues(), 0) << "a reader waited on the FIFO";
}
