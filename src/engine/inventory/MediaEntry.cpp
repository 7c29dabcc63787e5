#include "inventory/MediaEntry.h"

namespace orvex {

namespace {

// 3000-12-31 23:59:59 UTC, the last second the time value holds.
constexpr std::int64_t LastTimeValue = 32535215999;

} // namespace

std::int64_t MediaEntry::TimeValue(std::int64_t unixTime)
{
    // Times before 1900 have always read as 0. Times from 1900 to 1969 and
    // after the year 3000 cannot be held either; instead of ending the whole
    // walk they get the same 0, so the file still shows up.
    return unixTime >= 0 && unixTime <= LastTimeValue ? unixTime : 0;
}

void MediaEntry::Fill(const std::string& folderPrefix, const DirectoryItem& item)
{
    path.reserve(folderPrefix.size() + item.name.size());
    path.assign(folderPrefix).append(item.name);
    attributes = item.attributes;
    size = item.size;
    created = TimeValue(item.created);
    accessed = TimeValue(item.accessed);
    written = TimeValue(item.written);
}

} // namespace orvex
