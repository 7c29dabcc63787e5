#pragma once

#include "platform/DeviceContext.h"

#include <string>

namespace orvex {

/// Decodes an image file (any format the Qt image plug-ins read: JPEG, PNG,
/// BMP, GIF, ...) into pixels. A file that cannot be read or decoded, or that
/// is not a regular file, gives an invalid image, never nullptr.
ImagePtr DecodeImageFileWithQt(const std::string& path);

} // namespace orvex
