/*
 * Records the longest text of each column in code points and derives from it a column width within
 * fixed limits.
 */
#include "list/export/ColumnWidths.h"

#include <algorithm>

namespace orvex {

namespace {

constexpr std::size_t kMargin = 2;

} // namespace

void ColumnWidths::Measure(std::size_t column, std::string_view utf8Text)
{
    std::size_t& longest = longest_.at(column);
    // Beyond the widest column nothing changes: no need to count further.
    const std::size_t enough = kMaxCharacters - kMargin;
    // A text never has more code points than bytes, so one this short cannot beat the record.
    if (longest >= enough || utf8Text.size() <= longest)
        return;
    std::size_t count = 0;
    for (const char c : utf8Text) {
        // Continuation bytes of UTF-8 (10xxxxxx) do not count: "ä" is two bytes but one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++count >= enough)
            break;
    }
    longest = std::max(longest, count);
}

std::size_t ColumnWidths::Characters(std::size_t column) const
{
    // A longest text of 3 gives 5 with the margin, raised to 6.
    return std::clamp(longest_.at(column) + kMargin, kMinCharacters, kMaxCharacters);
}

} // namespace orvex
