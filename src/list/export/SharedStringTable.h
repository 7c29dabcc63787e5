#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

/// The workbook's table of shared strings: every distinct cell text once,
/// in UTF-16 as the SST record stores it, numbered in order of first use.
class SharedStringTable {
public:
    /// The index of `utf8Text`, adding it when it is new. Malformed UTF-8
    /// bytes become U+FFFD.
    std::uint32_t Intern(std::string_view utf8Text);

    const std::vector<std::u16string>& Strings() const { return strings_; }
    std::size_t UniqueCount() const { return strings_.size(); }
    /// Number of Intern calls, that is of cells referring to the table.
    std::uint32_t TotalCount() const { return total_; }

    /// UTF-8 to UTF-16, code points above U+FFFF as surrogate pairs.
    static std::u16string ToUtf16(std::string_view utf8Text);

private:
    // Lookups by string_view, without a string made for every cell.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> index_;
    std::vector<std::u16string> strings_;
    std::uint32_t total_ = 0;
};

} // namespace orvex
