/*
 * Keeps an order and a row of widths in a small binary file. The layout is the tag, a 32-bit count
 * n, n four-character decimal groups and n 32-bit widths, integers low byte first. Write builds
 * these bytes in memory and hands them to SaveFileContent; Read checks them front to back and
 * fills its result only when everything holds. MakeOrderText and ParseOrderText convert between
 * the order and its text, and IsPermutation decides whether an order is usable.
 */
#include "list/settings/ListSettings.h"
#include "platform/FileReading.h"

#include "platform/SafeFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

namespace orvex {

namespace {

constexpr std::string_view kTag = "ListSettings";

// A group of the order text as the Windows loader read it: blanks, sign,
// digits. Saturating keeps absurd digit runs from overflowing; they fail the
// permutation check anyway.
int ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

void AppendInt32(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

// The caller must have made sure that four bytes exist at the offset. Going through unsigned char
// keeps a byte such as 0xFF from sign-extending over the higher bits.
std::int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

ListSettings::ReadResult ListSettings::Read(const std::string& path, ListSettings& out)
{
    // Reset first, so every result but Ok leaves the caller with empty settings.
    out = {};
    // The whole file is read at once: the count is checked against what is
    // really there before anything is taken from it.
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return ReadResult::CannotOpen;
    if (bytes.size() < kTag.size() || std::string_view(bytes).substr(0, kTag.size()) != kTag)
        return ReadResult::Foreign;
    if (bytes.size() < kTag.size() + 4)
        return ReadResult::Damaged;
    const std::int32_t count = Int32At(bytes, kTag.size());
    if (count < 0)
        return ReadResult::Damaged;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t orderOffset = kTag.size() + 4;
    // Each entry takes 8 bytes, 4 of order text and 4 of width. Dividing the remainder avoids
    // overflow in 8 * n: a 32-byte file has 16 bytes left, enough for n = 2. Bytes beyond the
    // widths are ignored.
    if ((bytes.size() - orderOffset) / 8 < n)
        return ReadResult::Damaged;
    ListSettings read;
    read.orderText = bytes.substr(orderOffset, 4 * n);
    // Every writer of this file puts "%.4d" groups there; anything else is
    // damage, not an order.
    const bool allDigits = std::all_of(read.orderText.begin(), read.orderText.end(),
                                       [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits || !IsPermutation(ParseOrderText(read.orderText)))
        return ReadResult::Damaged;
    read.widths.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        read.widths.push_back(Int32At(bytes, orderOffset + 4 * n + 4 * i));
    out = std::move(read);
    return ReadResult::Ok;
}

// The count comes from the widths, so the order text must hold exactly four characters per width,
// or Read will look for the widths at the wrong offset.
SaveResult ListSettings::Write(const std::string& path, const ListSettings& settings, WriteFaults* faults)
{
    std::string bytes(kTag);
    AppendInt32(bytes, static_cast<std::int32_t>(settings.widths.size()));
    bytes += settings.orderText;
    for (const std::int32_t width : settings.widths)
        AppendInt32(bytes, width);

    return SaveFileContent(path, bytes, faults);
}

// Order {1, 0} gives "00010000". Entries must lie in 0 to 9999 to fill exactly four characters.
std::string ListSettings::MakeOrderText(const std::vector<int>& order)
{
    std::string text;
    text.reserve(4 * order.size());
    char group[16];
    for (const int entry : order) {
        std::snprintf(group, sizeof group, "%.4d", entry);
        text += group;
    }
    return text;
}

std::vector<int> ListSettings::ParseOrderText(std::string_view text)
{
    std::vector<int> order;
    order.reserve(text.size() / 4);
    for (std::size_t p = 0; p + 4 <= text.size(); p += 4)
        order.push_back(ReadDecimal(text.substr(p, 4)));
    return order;
}

// True when each of 0 to size - 1 occurs once: {2, 0, 1} passes, {0, 0} and {1, 2} fail, and an
// empty order passes. The range test must precede the lookup in seen.
bool ListSettings::IsPermutation(const std::vector<int>& order)
{
    std::vector<bool> seen(order.size(), false);
    for (const int entry : order) {
        if (entry < 0 || static_cast<std::size_t>(entry) >= order.size() || seen[entry])
            return false;
        seen[entry] = true;
    }
    return true;
}

} // namespace orvex
