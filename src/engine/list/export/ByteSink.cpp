/*
 * Gathers little-endian bytes in a buffer and passes finished ones to an output in large pieces.
 * The writers append, Settle and Flush mark what is final, and HandOn removes those bytes from the
 * front. Patches turn stream positions into buffer positions by subtracting the bytes already
 * handed on.
 */
#include "list/export/ByteSink.h"

#include <stdexcept>

namespace orvex {

ByteSink::ByteSink(Output output, std::size_t pieceSize) : output_(std::move(output)), pieceSize_(pieceSize)
{
    // Settle hands on only once the piece size is reached, so the buffer may run past it; the
    // extra quarter makes room, 80 KiB for the default of 64 KiB.
    bytes_.reserve(pieceSize_ + pieceSize_ / 4);
}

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

std::uint8_t* ByteSink::At(std::size_t position, std::size_t size)
{
    // With 100 bytes handed on and 20 settled, 120 is the first position open to patches. Testing
    // this bound first also keeps the unsigned subtraction from wrapping.
    const std::size_t first = handedOn_ + (output_ ? settled_ : 0);
    if (position < first || position - handedOn_ + size > bytes_.size())
        throw std::out_of_range("ByteSink: patch outside the bytes that may change");
    return bytes_.data() + (position - handedOn_);
}

void ByteSink::PatchU16(std::size_t position, std::uint16_t value)
{
    std::uint8_t* p = At(position, 2);
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void ByteSink::PatchU32(std::size_t position, std::uint32_t value)
{
    std::uint8_t* p = At(position, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ByteSink::Settle()
{
    settled_ = bytes_.size();
    if (output_ && settled_ >= pieceSize_)
        HandOn();
}

bool ByteSink::Flush()
{
    settled_ = bytes_.size();
    if (output_ && settled_ > 0)
        HandOn();
    return !refused_;
}

void ByteSink::HandOn()
{
    if (!refused_ && !output_(bytes_.data(), settled_))
        refused_ = true;
    // Bytes leave the buffer and are counted even after a refusal, so that Size and patch
    // positions stay true.
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(settled_));
    handedOn_ += settled_;
    settled_ = 0;
}

} // namespace orvex
