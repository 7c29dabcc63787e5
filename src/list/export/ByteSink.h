#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex {

/// A growing buffer of bytes with little-endian writers, the target of the
/// BIFF record functions. Positions are offsets from the first byte, which
/// makes them stream offsets when the sink holds a whole workbook stream.
class ByteSink {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Bytes(const void* data, std::size_t size);
    void Bytes(std::string_view data) { Bytes(data.data(), data.size()); }
    /// Appends `count` zero bytes.
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    /// Overwrites bytes written earlier, for lengths and offsets that are
    /// only known later.
    void PatchU16(std::size_t position, std::uint16_t value);
    void PatchU32(std::size_t position, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace orvex
