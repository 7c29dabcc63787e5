/*
 * Appends integers and raw bytes to a growing buffer, lowest byte first whatever the byte order of
 * the machine. A caller can append a placeholder, remember its position and patch it once the
 * value is known.
 */
#include "list/export/ByteSink.h"

namespace orvex {

// 0x1234 is appended as 34 12.
void ByteSink::U16(std::uint16_t value)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    bytes_.insert(bytes_.end(), b, b + 2);
}

void ByteSink::U32(std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    bytes_.insert(bytes_.end(), b, b + 4);
}

void ByteSink::Bytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void ByteSink::PatchU16(std::size_t position, std::uint16_t value)
{
    // Checking the last byte first makes a patch beyond the end throw std::out_of_range before
    // anything is overwritten.
    bytes_.at(position + 1);
    bytes_[position] = static_cast<std::uint8_t>(value);
    bytes_[position + 1] = static_cast<std::uint8_t>(value >> 8);
}

void ByteSink::PatchU32(std::size_t position, std::uint32_t value)
{
    bytes_.at(position + 3);
    for (int i = 0; i < 4; ++i)
        bytes_[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace orvex
