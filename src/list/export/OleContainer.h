#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// Wraps one stream into an OLE2 compound document, the container of .xls
/// files. Returns the bytes of the whole document; on failure an empty
/// vector and a German description in `error`.
std::vector<std::uint8_t> BuildOleContainer(std::string_view streamName, const std::vector<std::uint8_t>& stream,
                                            std::string& error);

} // namespace orvex
