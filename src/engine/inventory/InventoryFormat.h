#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

/// The size of a file as the inventory shows it, in units of 1 024 with two
/// decimals and always a decimal point: "0 Byte" … "1023 Byte",
/// "1.00 KB" … "1024.00 KB", "1.00 MB" …, from 1 073 741 824 bytes on
/// "x.xx GB".
std::string FormatSizeText(std::uint64_t size);

/// The number of bytes a size text of FormatSizeText stands for, as near as
/// the text tells it ("1.50 KB" → 1536), so that sizes known only as text
/// order among exact ones; 0 for a text that is no size.
double SizeTextBytes(std::string_view text);

/// The position of `row` in the order of the file sizes: the exact size
/// when it is known, else what its text stands for.
struct InventoryRow;
double SizeOrderValue(const InventoryRow& row);

/// The date of the Unix time `time` in local time as "%d.%m.%Y"
/// (05.03.2007); empty when it cannot be broken into local calendar fields.
std::string FormatDateText(std::int64_t time);

/// The last path component split into name and extension, as Windows has
/// always split file names: the extension runs from the last dot to the end
/// and keeps its dot ("archiv.tar.gz" → "archiv.tar" and ".gz", ".profile"
/// → "" and ".profile", "LIESMICH" → "LIESMICH" and "").
struct FileNameParts {
    std::string name;
    std::string extension;
};
FileNameParts SplitFileName(std::string_view path);

} // namespace orvex
