#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvex {

/// The widths that the columns of a workbook get, the same rule for the
/// .xls and the .xlsx: the longest text of a column, its caption included,
/// in characters, and two more for the margins; at least kMinCharacters and
/// at most kMaxCharacters of the default font, so that one long path does
/// not push every other column off the screen.
class ColumnWidths {
public:
    static constexpr std::size_t kMinCharacters = 6;
    static constexpr std::size_t kMaxCharacters = 80;

    explicit ColumnWidths(std::size_t columnCount = 0) : longest_(columnCount, 0) {}

    /// Counts `utf8Text` in `column`: its code points are its characters.
    void Measure(std::size_t column, std::string_view utf8Text);

    std::size_t ColumnCount() const { return longest_.size(); }
    /// The width of `column` in characters of the default font.
    std::size_t Characters(std::size_t column) const;

private:
    std::vector<std::size_t> longest_;
};

} // namespace orvex
