/*
 * Creates the FIFO and runs the thread that frees blocked readers until the destructor stops it.
 */
#include "support/Fifo.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::test {

WatchedFifo::WatchedFifo(std::string path, std::chrono::milliseconds patience) : path_(std::move(path))
{
    if (mkfifo(path_.c_str(), 0644) != 0)
        throw std::runtime_error("cannot make the FIFO " + path_);
    watch_ = std::thread([this, patience] {
        std::unique_lock lock(mutex_);
        // Returns true as soon as stopping is requested, and false once the patience has run out,
        // which starts the rescue loop.
        if (stop_.wait_for(lock, patience, [this] { return stopping_; }))
            return;
        while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
            // Succeeds only while someone has the reading end open.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
                ++rescues_;
            }
        }
    });
}

WatchedFifo::~WatchedFifo()
{
    {
        // Setting the flag under the mutex keeps the watch from missing the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    watch_.join();
}

} // namespace orvex::test
