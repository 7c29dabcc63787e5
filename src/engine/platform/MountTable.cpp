/*
 * Turns mountinfo text into a list of mounts and finds the one that holds a given path. Read loads
 * the file and hands it to Parse, which splits each line into fields, checks the numbers and
 * resolves the escapes. Find and PathBelow share one prefix test, so both agree on what lies below
 * a mount point.
 */
#include "platform/MountTable.h"
#include "platform/FileReading.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace orvex {

namespace {

// The fields are views into the text behind `line`, so that text must outlive them. Runs of blanks
// count as one separator and give no empty fields.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const std::size_t end = line.find(' ', pos);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > pos)
            fields.push_back(line.substr(pos, stop - pos));
        pos = stop;
    }
    return fields;
}

// The whole text must be one number: an empty field, or one with trailing characters such as "8x",
// fails.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Whether `prefix` is `path` itself or a folder above it.
bool IsFolderPrefix(const std::string& prefix, const std::string& path)
{
    // The root needs its own case: the test below expects a '/' after the prefix, but in "/media"
    // the character after "/" is 'm'.
    if (prefix == "/")
        return !path.empty() && path[0] == '/';
    // Only whole components match: "/media" is above "/media/a" but not above "/mediacenter".
    return path.starts_with(prefix) && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

} // namespace

std::string MountTable::Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            // Three octal digits make one byte: "\040" gives 0 + 4 * 8 + 0 = 32, a blank.
            out.push_back(static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                            (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

MountTable MountTable::Parse(std::string_view text)
{
    MountTable table;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> fields = SplitFields(text.substr(pos, end - pos));
        // Advanced before the checks, so that a `continue` on a malformed line still moves on to
        // the next one.
        pos = end + 1;
        // id parent major:minor root mountpoint options [optional...] - type source super
        std::size_t dash = 6;
        // The number of optional fields varies, so type and source are found from the "-". In "25
        // 1 8:2 / /home rw - ext4 /dev/sda2 rw" it is field 6, the type 7 and the source 8.
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        if (fields.size() < 6 || dash + 2 >= fields.size())
            continue;
        MountEntry entry;
        const std::string_view device = fields[2];
        const std::size_t colon = device.find(':');
        if (!ParseNumber(fields[0], entry.id) || !ParseNumber(fields[1], entry.parentId) ||
            colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), entry.major) ||
            !ParseNumber(device.substr(colon + 1), entry.minor))
            continue;
        entry.root = Unescape(fields[3]);
        entry.mountPoint = Unescape(fields[4]);
        entry.fileSystem = Unescape(fields[dash + 1]);
        entry.source = Unescape(fields[dash + 2]);
        table.entries_.push_back(std::move(entry));
    }
    return table;
}

MountTable MountTable::Read(const std::string& fileName)
{
    std::string text;
    if (!ReadWholeFile(fileName, text))
        return {};
    return Parse(text);
}

const MountEntry* MountTable::Find(const std::string& path, std::uint64_t mountId) const
{
    // An ID whose mount point is not above `path` is not accepted; the search then falls back to
    // the longest prefix.
    if (mountId > 0) {
        for (const MountEntry& entry : entries_)
            if (static_cast<std::uint64_t>(entry.id) == mountId && IsFolderPrefix(entry.mountPoint, path))
                return &entry;
    }
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : entries_) {
        if (IsFolderPrefix(entry.mountPoint, path) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    // The pointer refers into entries_, so it is valid only while this table exists unchanged.
    return best;
}

std::string MountTable::PathBelow(const std::string& path, const std::string& mountPoint)
{
    if (mountPoint.empty() || mountPoint == "/" || !IsFolderPrefix(mountPoint, path))
        return path;
    std::string below = path.substr(mountPoint.size());
    return below.empty() ? "/" : below;
}

} // namespace orvex
