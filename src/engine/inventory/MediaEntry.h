#pragma once

#include "platform/DirectoryItem.h"

#include <cstdint>
#include <string>

namespace orvex {

/// One file or folder found on a medium.
struct MediaEntry {
    /// Full path as the walk built it: the folder prefix followed by the name
    /// as the file system holds it (bytes, not necessarily UTF-8).
    std::string path;
    /// FileAttribute bits; all bits set in an entry that was never filled.
    std::uint32_t attributes = 0xFFFFFFFFu;
    std::uint64_t size = 0;     ///< bytes
    std::int64_t created = 0;   ///< Unix time; 0 when it cannot be held
    std::int64_t accessed = 0;  ///< Unix time; 0 when it cannot be held
    std::int64_t written = 0;   ///< Unix time; 0 when it cannot be held

    /// Fills the entry from a listed item of the folder `folderPrefix`
    /// (which ends with "/"; the name is appended to it directly).
    void Fill(const std::string& folderPrefix, const DirectoryItem& item);

    /// The time value an entry keeps for a file time: the time itself when
    /// it lies from 1970-01-01 00:00 UTC up to the end of the year 3000,
    /// otherwise 0, the value that times before 1900 have always had.
    static std::int64_t TimeValue(std::int64_t unixTime);

    bool operator==(const MediaEntry&) const = default;
};

} // namespace orvex
