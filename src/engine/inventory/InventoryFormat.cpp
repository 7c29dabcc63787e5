/*
 * Turns file sizes, Unix times and paths into the texts of an inventory row, and reads size texts
 * back into byte counts. FormatSizeText and SizeTextBytes form a pair: the units one writes are
 * the units the other matches, so a change to a unit's spelling has to be made in both.
 * SizeOrderValue relies on that reader to place rows whose exact size is unknown among those with
 * exact sizes.
 */
#include "inventory/InventoryFormat.h"

#include "inventory/InventoryRow.h"

#include <charconv>
#include <ctime>

namespace orvex {

namespace {

// Two decimals with a point whatever the process locale says: the desktop
// application runs with the user's locale, which may use a comma.
std::string Fixed2(double value, const char* unit)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr) + unit;
}

} // namespace

std::string FormatSizeText(std::uint64_t size)
{
    constexpr std::uint64_t Kilo = 1ull << 10;
    constexpr std::uint64_t Mega = 1ull << 20;
    constexpr std::uint64_t Giga = 1ull << 30;
    if (size < Kilo)
        return std::to_string(size) + " Byte";
    // The unit is chosen before rounding, so 1048575 bytes are still below Mega and come out as
    // "1024.00 KB", not "1.00 MB".
    if (size < Mega)
        return Fixed2(static_cast<double>(size) / static_cast<double>(Kilo), " KB");
    if (size < Giga)
        return Fixed2(static_cast<double>(size) / static_cast<double>(Mega), " MB");
    return Fixed2(static_cast<double>(size) / static_cast<double>(Giga), " GB");
}

double SizeTextBytes(std::string_view text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || value < 0)
        return 0;
    // The rest after the number must equal a unit exactly, its leading space included: "1,50 KB"
    // parses as 1 and leaves ",50 KB", which yields 0.
    const std::string_view unit(result.ptr, static_cast<std::size_t>(text.data() + text.size() - result.ptr));
    if (unit == " KB")
        return value * 1024.0;
    if (unit == " MB")
        return value * 1024.0 * 1024.0;
    if (unit == " GB")
        return value * 1024.0 * 1024.0 * 1024.0;
    return unit == " Byte" ? value : 0;
}

double SizeOrderValue(const InventoryRow& row)
{
    return row.sizeBytesKnown ? static_cast<double>(row.sizeBytes) : SizeTextBytes(row.sizeText);
}

std::string FormatDateText(std::int64_t time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm fields {};
    if (!localtime_r(&value, &fields))
        return {};
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &fields);
    return std::string(buffer, length);
}

FileNameParts SplitFileName(std::string_view path)
{
    // The folders are cut off first, so that a dot in a folder name starts no extension: "a.b/c"
    // gives "c" and "".
    const std::size_t slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.find_last_of('.');
    if (dot == std::string_view::npos)
        return {std::string(last), {}};
    return {std::string(last.substr(0, dot)), std::string(last.substr(dot))};
}

} // namespace orvex
