#include "qt/device/QtImageDecoder.h"

#include "platform/FileReading.h"

#include <QByteArray>
#include <QImage>

#include <cstring>

namespace orvex {

ImagePtr DecodeImageFileWithQt(const std::string& path)
{
    auto image = std::make_shared<DecodedImage>();
    if (path.empty()) {
        return image;
    }
    // The bytes come through ReadWholeFile, so a pipe or a device named as
    // the image reads as no image instead of blocking the program; Qt would
    // open whatever the path names. The format is told by the content.
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        return image;
    }
    QImage decoded;
    if (!decoded.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
        return image;
    }
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    image->width = decoded.width();
    image->height = decoded.height();
    image->argb.resize(static_cast<std::size_t>(image->width) * image->height);
    // Rows of a QImage are padded to 32 bits, which ARGB32 rows already are,
    // but the stride is copied row by row so that no assumption is needed.
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(image->argb.data() + static_cast<std::size_t>(y) * image->width,
                    decoded.constScanLine(y), static_cast<std::size_t>(image->width) * 4);
    }
    image->valid = true;
    return image;
}

} // namespace orvex
