#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::test {

/// One record of a BIFF stream as a test sees it.
struct BiffRecord {
    std::uint16_t id = 0;
    std::size_t offset = 0; ///< stream offset of the record header
    std::vector<std::uint8_t> data;
};

/// Splits a BIFF stream into its records, stopping at trailing zero padding
/// or at a record that runs past the end.
std::vector<BiffRecord> SplitRecords(const std::vector<std::uint8_t>& stream);

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at);
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at);

} // namespace orvex::test
