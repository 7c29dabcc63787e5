#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::test {

/// Bytes of row table files, for the tests of ImportRows and of the list
/// archive that carries such a table.

/// A 32-bit little-endian integer.
inline std::string Int32(std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

/// A length-counted text.
inline std::string Counted(std::string_view text) { return Int32(static_cast<std::int64_t>(text.size())) + std::string(text); }

/// A table in the plain form: the first record holds the captions, every
/// further record one row; `columns` texts per record.
inline std::string PlainRowTable(int columns, const std::vector<std::vector<std::string>>& records)
{
    std::string bytes = Int32(columns) + Int32(static_cast<std::int64_t>(records.size()) - 1);
    for (const auto& record : records) {
        for (const std::string& text : record)
            bytes += Counted(text);
    }
    return bytes;
}

/// A cell of the extended form: its text, background and text colour.
struct ColouredCell {
    std::string text;
    std::uint32_t background = 0xFFFFFFFF;
    std::uint32_t foreground = 0xFFFFFFFF;
};

/// A table in the extended form (row count -1, then the real count).
inline std::string ExtendedRowTable(int columns, const std::vector<std::vector<ColouredCell>>& records)
{
    std::string bytes = Int32(columns) + Int32(-1) + Int32(static_cast<std::int64_t>(records.size()) - 1);
    for (const auto& record : records) {
        for (const ColouredCell& cell : record)
            bytes += Counted(cell.text) + Int32(cell.background) + Int32(cell.foreground);
    }
    return bytes;
}

} // namespace orvex::test
