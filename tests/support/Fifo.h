#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace orvex::test {

/// A FIFO made for a test, watched so that code that wrongly waits on it
/// makes the test fail instead of hanging it: from `patience` on, the watch
/// opens the writing end again and again, which lets a reader blocked in
/// opening it go on to the end of file. Rescues() counts how often a reader
/// was waiting.
class WatchedFifo {
public:
    explicit WatchedFifo(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    const std::string& Path() const { return path_; }
    int Rescues() const { return rescues_.load(); }

private:
    std::string path_;
    std::atomic<int> rescues_{0};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watch_;
};

} // namespace orvex::test
