#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// The workbook's table of shared strings: every distinct cell text once,
/// numbered in order of first use. The texts are kept as UTF-8 in blocks
/// that never move, with one pointer each (in a deque, which grows without
/// copying either) and an open-addressing index of their numbers: a table
/// of a million paths takes little more than the paths themselves.
class SharedStringTable {
public:
    SharedStringTable() = default;
    SharedStringTable(const SharedStringTable&) = delete;
    SharedStringTable& operator=(const SharedStringTable&) = delete;
    SharedStringTable(SharedStringTable&&) = default;
    SharedStringTable& operator=(SharedStringTable&&) = default;

    /// The index of `utf8Text`, adding it when it is new.
    std::uint32_t Intern(std::string_view utf8Text);

    /// The text of string `index` as it was interned.
    std::string_view Text(std::size_t index) const;
    std::size_t UniqueCount() const { return texts_.size(); }
    /// Number of Intern calls, that is of cells referring to the table.
    std::uint32_t TotalCount() const { return total_; }

    /// UTF-8 to UTF-16, code points above U+FFFF as surrogate pairs;
    /// malformed UTF-8 bytes become U+FFFD.
    static std::u16string ToUtf16(std::string_view utf8Text);
    /// The same into `out`, which is replaced.
    static void ToUtf16(std::string_view utf8Text, std::u16string& out);

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

    const char* Store(std::string_view text);
    void GrowIndex();

    /// Blocks of texts, each text after its length (4 bytes).
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
    /// Where each text's length stands, by index.
    std::deque<const char*> texts_;
    /// String indexes by hash of their text, kFree where none is.
    std::vector<std::uint32_t> slots_;
    std::uint32_t total_ = 0;
};

} // namespace orvex
