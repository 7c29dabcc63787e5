/*
 * Snapshots a target file and its folder, then runs a save callback repeatedly, moving the
 * injected fault one write operation later each time. After a failed run, the file and the folder
 * listing are compared with the snapshot. The first run whose fault does not fire counts as the
 * completed save and ends the loop.
 */
#include "support/WriteFaultLoop.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>

namespace orvex::test {

namespace {

// A folder that cannot be opened gives an empty set.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

// "out/a.xls" gives "out"; a bare "a.xls" gives ".", the current folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

std::size_t FailEveryWrite(const std::string& target, const std::function<SaveResult(WriteFaults&)>& save)
{
    const bool existed = Exists(target);
    const std::string before = ReadFile(target);
    const std::string folder = FolderOf(target);
    const std::set<std::string> entries = Entries(folder);
    // A save that keeps counting without end would hang the test: no save
    // of the fixtures here comes near this many operations.
    constexpr std::size_t kMostOperations = 100000;
    for (std::size_t failAt = 1; failAt <= kMostOperations; ++failAt) {
        WriteFaults faults(failAt);
        const SaveResult failed = save(faults);
        // A save of 3 operations fails in runs 1 to 3, and run 4 gets here and returns 3.
        if (!faults.Fired()) {
            EXPECT_FALSE(failed) << "operation " << failAt << ": " << failed->message;
            EXPECT_TRUE(Exists(target)) << "the completed save wrote " << target;
            EXPECT_EQ(Entries(folder).size(), entries.size() + (existed ? 0 : 1)) << "after the completed save";
            return faults.Count();
        }
        const std::string at = "full disk at operation " + std::to_string(failAt);
        // An empty result means success and holds no error, so leave before the checks below
        // dereference it.
        if (!failed) {
            ADD_FAILURE() << at << ": the save reports success";
            return 0;
        }
        EXPECT_EQ(failed->path, target) << at;
        EXPECT_NE(failed->message.find(target), std::string::npos) << at << ": " << failed->message;
        EXPECT_NE(failed->message.find(FileErrorReason(ENOSPC)), std::string::npos) << at << ": " << failed->message;
        EXPECT_EQ(Exists(target), existed) << at;
        EXPECT_EQ(ReadFile(target), before) << at << ": the old file is intact";
        // A leftover would also upset the comparison in later runs, so stop at the first one.
        if (Entries(folder) != entries) {
            ADD_FAILURE() << at << ": a temporary file was left in " << folder;
            return 0;
        }
    }
    ADD_FAILURE() << "the save did not complete within " << kMostOperations << " operations";
    return 0;
}

} // namespace orvex::test
