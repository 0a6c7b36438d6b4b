#pragma once
// The size a picture file claims, read from its header alone, so that a picture too large
// to decode is refused before any pixel is allocated. Only the formats the classifier takes
// are recognised; everything else is refused by name. HEIF keeps its size deep in its boxes:
// libheif reads it, still before decoding.

#include <cstdint>
#include <span>

namespace classify {

enum class PictureFormat { Png, Jpeg, Tiff, Bmp, Webp, Heif };

struct PictureHeader {
    PictureFormat format;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Throws UnreadablePicture when the bytes are not one of the formats or the header is cut
// short before the size.
PictureHeader readPictureHeader(std::span<const unsigned char> bytes);

} // namespace classify
