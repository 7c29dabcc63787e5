#pragma once

#include "platform/Failure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// Wraps one stream into an OLE2 compound document, the container of .xls
/// files, and gives the bytes of the whole document in `document` (empty
/// when it fails).
Failure BuildOleContainer(std::string_view streamName, const std::vector<std::uint8_t>& stream,
                          std::vector<std::uint8_t>& document);

} // namespace orvex
