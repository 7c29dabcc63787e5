#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orvex {

/// A buffer of bytes with little-endian writers, the target of the BIFF
/// record functions. Positions are offsets from the first byte ever
/// written, which makes them stream offsets when the sink takes a whole
/// workbook stream.
///
/// A sink made with an output does not keep what it was given: once bytes
/// are settled (no patch will reach back into them) and enough of them have
/// gathered, it hands them on, so that a stream of any length passes through
/// a buffer of about one piece.
class ByteSink {
public:
    /// Takes bytes the sink hands on; false when they could not be taken.
    using Output = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    /// A sink that keeps every byte (Take).
    ByteSink() = default;
    /// A sink that hands its settled bytes on to `output` in pieces of at
    /// least `pieceSize` bytes (the last one may be shorter).
    explicit ByteSink(Output output, std::size_t pieceSize = 64 * 1024);

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Bytes(const void* data, std::size_t size);
    void Bytes(std::string_view data) { Bytes(data.data(), data.size()); }
    /// Appends `count` zero bytes.
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    /// Overwrites bytes written earlier, for lengths that are only known
    /// later. The position must lie after the last Settle of a sink with an
    /// output (std::out_of_range otherwise).
    void PatchU16(std::size_t position, std::uint16_t value);
    void PatchU32(std::size_t position, std::uint32_t value);

    /// Says that everything written so far is final: later patches reach
    /// only bytes written after this call. A sink with an output hands the
    /// settled bytes on once a piece has gathered.
    void Settle();
    /// Settles and hands on whatever is left. False when the output refused
    /// any piece; what came after a refused piece was dropped.
    bool Flush();

    /// Bytes written so far, handed on or not.
    std::size_t Size() const { return handedOn_ + bytes_.size(); }
    /// The bytes kept: all of them for a sink without an output.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::uint8_t* At(std::size_t position, std::size_t size);
    void HandOn();

    std::vector<std::uint8_t> bytes_;
    Output output_;
    std::size_t pieceSize_ = 0;
    std::size_t handedOn_ = 0; ///< bytes no longer in bytes_
    std::size_t settled_ = 0;  ///< bytes of bytes_ that no patch may touch
    bool refused_ = false;
};

} // namespace orvex
