#pragma once

#include <cstddef>
#include <optional>

namespace orvex {

/// How many bytes a SafeFileWriter may write before it fails as a full disk
/// would (ENOSPC). The saves take one, by default without a limit, so that
/// a test can let the disk fill up at a byte of its choosing and see what
/// the save makes of it.
struct WriteLimit {
    /// None: as much as the disk takes.
    std::optional<std::size_t> bytes;

    static WriteLimit DiskFullAfter(std::size_t bytes) { return WriteLimit{bytes}; }
};

} // namespace orvex
