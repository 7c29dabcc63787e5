/*
 * Reads little-endian numbers out of a byte vector and cuts a BIFF stream into records, each an id
 * and a length of two bytes and then the data.
 */
#include "BiffStream.h"

namespace orvex::test {

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return ReadU16(bytes, at) | (static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16);
}

std::vector<BiffRecord> SplitRecords(const std::vector<std::uint8_t>& stream)
{
    std::vector<BiffRecord> records;
    std::size_t at = 0;
    while (at + 4 <= stream.size()) {
        const std::uint16_t id = ReadU16(stream, at);
        const std::uint16_t length = ReadU16(stream, at + 2);
        // Checked before the data is copied, so the iterators stay inside the stream; the records
        // found so far are still returned.
        if (id == 0 || at + 4 + length > stream.size())
            break;
        records.push_back({id, at, {stream.begin() + at + 4, stream.begin() + at + 4 + length}});
        at += 4 + length;
    }
    return records;
}

} // namespace orvex::test
