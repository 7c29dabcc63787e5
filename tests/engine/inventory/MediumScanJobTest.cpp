/*
 * Checks how MediumScanJob runs a scan with and without a beat callback, and the text it shows for
 * progress. The files exist only in a memory lister, wrapped in a GateLister that can hold the
 * listing of one folder and notes the thread of each listing. With a beat the scan runs on another
 * thread and stops once the callback returns false; without one it runs on the caller's thread to
 * the end.
 */
#include "inventory/MediumScanJob.h"

#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace orvex;
using orvex::test::FixedVolumeQuery;
using orvex::test::MemoryDirectoryLister;

namespace {

// Holds the listing of one folder until it is let go, as a slow medium
// would, and notes the threads that list.
class GateLister : public DirectoryLister {
public:
    GateLister(DirectoryLister& inner, std::string at) : inner_(inner), at_(std::move(at)) {}
    int List(const std::string& folder, std::vector<DirectoryItem>& items) override
    {
        threads.push_back(std::this_thread::get_id());
        if (folder == at_) {
            std::unique_lock lock(mutex_);
            // A scan that is never let go fails the test instead of hanging.
            opened_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
        }
        return inner_.List(folder, items);
    }
    // The flag is set under the mutex, so the change cannot fall between the waiter's check and
    // its sleep. It stays set, and a listing that comes later passes at once.
    void Open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

    // Filled without the lock, so the tests read it only after Run has returned.
    std::vector<std::thread::id> threads;

private:
    DirectoryLister& inner_;
    std::string at_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

struct Medium {
    Medium()
    {
        lister.AddFile(root + "/A/a1");
        lister.AddFile(root + "/A/a2");
        lister.AddFile(root + "/B/b1");
        lister.AddFile(root + "/top");
    }
    test::TempDir temp;
    // Needs the folder to exist, hence the real temporary one, and must come after temp. The
    // constructor's body already builds its paths from it.
    std::string root = std::filesystem::canonical(temp.Path()).string();
    MemoryDirectoryLister lister;
    FixedVolumeQuery volumes{VolumeInfo{root, "STICK", "vfat", DriveKind::Removable}};
};

std::vector<std::string> Paths(const MediumScanResult& result)
{
    std::vector<std::string> paths;
    for (const InventoryRow& row : result.rows)
        paths.push_back(row.path);
    return paths;
}

} // namespace

TEST(MediumScanJob, TheBeatSeesTheFilesFoundAndCanStopTheScan)
{
    Medium medium;
    GateLister lister(medium.lister, medium.root + "/B/");
    const MediumScan scan(lister, medium.volumes);
    std::vector<std::uint32_t> counts;
    // Opens the gate a while after the stop was asked for, so that the scan
    // goes on only once the stop has reached it.
    std::jthread opener;
    const MediumScanResult result = MediumScanJob(scan).Run(
        medium.root,
        [&](std::uint32_t files) {
            counts.push_back(files);
            // The scan waits at B with A's two files found: stop it there.
            if (files < 2)
                return true;
            // The thread uses lister, which is declared before opener and so outlives it: the
            // jthread joins in its destructor first.
            opener = std::jthread([&lister] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                lister.Open();
            });
            return false;
        },
        std::chrono::milliseconds(1));
    EXPECT_TRUE(result.cancelled);
    // What was found before the stop is kept. b1 was still behind the gate, and the root's own
    // file top comes after the subfolders.
    EXPECT_EQ(Paths(result), (std::vector<std::string>{"/A/a1", "/A/a2"}));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 2u);
    // Equal neighbours are allowed, as several beats can see the same count while the scan waits.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    for (const std::thread::id thread : lister.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(MediumScanJob, WithoutABeatTheScanRunsHereAndReadsEverything)
{
    Medium medium;
    GateLister lister(medium.lister, "");
    const MediumScan scan(lister, medium.volumes);
    const MediumScanResult result = MediumScanJob(scan).Run(medium.root);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.volumeName, "STICK");
    EXPECT_EQ(Paths(result), (std::vector<std::string>{"/A/a1", "/A/a2", "/B/b1", "/top"}));
    for (const std::thread::id thread : lister.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(MediumScanJob, ProgressTextCountsTheFiles)
{
    const struct {
        std::uint32_t files;
        const char* text;
    } cases[] = {
        {0, "Der Datenträger wird gelesen ...\n0 Dateien gefunden"},
        {1, "Der Datenträger wird gelesen ...\n1 Datei gefunden"},
        {2, "Der Datenträger wird gelesen ...\n2 Dateien gefunden"},
        {300000, "Der Datenträger wird gelesen ...\n300000 Dateien gefunden"},
    };
    // Only 1 takes the singular "Datei"; 0 takes the plural, and 300000 is written without a
    // thousands separator.
    for (const auto& c : cases)
        EXPECT_EQ(MediumScanJob::ProgressText(c.files), c.text) << c.files;
}
