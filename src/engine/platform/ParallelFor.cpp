/*
 * Splits an index range into contiguous parts, runs them on helper threads and the calling thread,
 * and passes on the first exception caught.
 */
#include "platform/ParallelFor.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvex {

unsigned HardwareThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelFor(int count, unsigned threads, const std::function<void(int first, int end)>& work,
                 int minimumPart)
{
    if (count <= 0) {
        return;
    }
    unsigned parts = threads == 0 ? HardwareThreads() : threads;
    // With count 5000 and minimumPart 1024 this gives 4, so even 8 threads make only 4 parts.
    const long long byLength = std::max(1LL, static_cast<long long>(count) / std::max(1, minimumPart));
    parts = static_cast<unsigned>(std::clamp<long long>(byLength, 1, parts));
    if (parts == 1) {
        work(0, count);
        return;
    }

    std::mutex mutex;
    std::exception_ptr failure;
    // An exception leaving a thread function would end the program, so it is stored instead.
    auto run = [&](int first, int end) {
        try {
            work(first, end);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    // For count 10 and 4 parts the bounds are 0, 2, 5, 7, 10.
    auto bound = [&](unsigned part) {
        return static_cast<int>(static_cast<long long>(count) * part / parts);
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(parts - 1);
        for (unsigned part = 1; part < parts; ++part) {
            helpers.emplace_back(run, bound(part), bound(part + 1));
        }
        run(0, bound(1));
    }
    // The helpers were joined when their vector was destroyed, so no lock is needed.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace orvex
