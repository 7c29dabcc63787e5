#pragma once

#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// What the list settings file keeps of the user's work on screen: the column
/// shown at each display position and the width of every column.
///
/// The file is binary, all integers 32-bit little-endian: the twelve
/// characters "ListSettings", the column count n, the column order text
/// (4·n characters, "%.4d" per display position) and n widths in column index
/// order. Nothing else is in it.
struct ListSettings {
    /// The column order text: four decimal digits per display position.
    std::string orderText;
    /// The header width of every column, column index order.
    std::vector<std::int32_t> widths;

    enum class ReadResult {
        Ok,
        CannotOpen, ///< no file, or it cannot be read
        Foreign,    ///< the file does not begin with "ListSettings"
        Damaged,    ///< its count or its entries do not fit together
    };

    /// Reads and checks a list settings file. Damaged covers a count that the
    /// file is too short to back, a negative count and an order text that is
    /// not made of digits or not a permutation of 0..n-1; `out` is left
    /// empty then.
    static ReadResult Read(const std::string& path, ListSettings& out);

    /// Writes the file so that a failure keeps the previous one. Empty when
    /// written, otherwise the file and why not; `faults` is a test's full
    /// disk (WriteFaults).
    static SaveResult Write(const std::string& path, const ListSettings& settings, WriteFaults* faults = nullptr);

    /// The column order text of `order` ("%.4d" per entry).
    static std::string MakeOrderText(const std::vector<int>& order);

    /// The entries of an order text, one per group of four characters (a
    /// rest shorter than four is not an entry). Each group reads as a decimal
    /// integer: leading blanks skipped, an optional sign, digits up to the
    /// first other character, 0 without digits.
    static std::vector<int> ParseOrderText(std::string_view text);

    /// True when `order` holds every value 0..size-1 exactly once.
    static bool IsPermutation(const std::vector<int>& order);
};

} // namespace orvex
