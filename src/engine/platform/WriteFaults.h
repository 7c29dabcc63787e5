#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace orvex {

/// The seam through which a test makes a save fail as a full disk would.
/// SafeFileWriter counts every operation that puts bytes on the disk (the
/// creation of its temporary file, each write, the flush, the fsync, the
/// close and the rename) and asks this object before each one; from the
/// operation numbered `failAt` on (counting from 1), every operation fails
/// with `error`, as on a disk that has filled up. A test runs a save with
/// failAt 1, 2, 3, … until the save completes, and so tries every point at
/// which the save can fail.
class WriteFaults {
public:
    explicit WriteFaults(std::size_t failAt, int error = ENOSPC) : failAt_(failAt), error_(error) {}
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    /// Counts one operation: 0 when it may go ahead, otherwise the errno
    /// value it fails with.
    int Next() { return ++count_ >= failAt_ ? error_ : 0; }

    /// How many operations were counted.
    std::size_t Count() const { return count_; }
    /// True once an operation was failed.
    bool Fired() const { return count_ >= failAt_; }

private:
    std::size_t failAt_;
    int error_;
    std::atomic<std::size_t> count_{0};
};

} // namespace orvex
