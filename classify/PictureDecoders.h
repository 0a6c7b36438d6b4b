#pragma once
// The decoders behind PictureFile, one per library. Each throws UnreadablePicture with the
// decoder's reason, and adds the decoder's warnings about a picture it could still decode
// to `warnings`, for the user to see.

#include <opencv2/core.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace classify {

using PictureBytes = std::span<const unsigned char>;
using Warnings = std::vector<std::string>;

// `grey` asks for CV_8UC1; otherwise CV_8UC1 or CV_8UC3 (BGR), as the file holds it.

// libjpeg: any damage libjpeg notices is refused, not filled in grey; scans and memory are
// bounded (PictureLimits.h). A photo is turned upright as its Exif orientation says.
cv::Mat decodeJpeg(PictureBytes bytes, bool grey, Warnings &warnings);

// libpng's simplified reader, which keeps its messages instead of printing them.
cv::Mat decodePng(PictureBytes bytes, bool grey, Warnings &warnings);

// libheif, HEIC and AVIF, read from the open `file` as libheif needs it rather than from
// its bytes; the size is checked against MaxPixels before decoding.
cv::Mat decodeHeif(int file, bool grey, Warnings &warnings);

struct PictureSize {
    std::uint64_t width;
    std::uint64_t height;
};

// A HEIF's size, which lies deep in its boxes: read by libheif without decoding.
PictureSize heifSize(PictureBytes bytes);

// OpenCV's own readers: TIFF, BMP and WebP. A TIFF in which libtiff meets an error is
// refused, though OpenCV would pass on what it read around it; one that OpenCV turns down
// while libtiff found nothing wrong (a palette of 4 bits, say) goes to decodeTiff.
cv::Mat decodeWithOpenCv(PictureBytes bytes, bool grey, Warnings &warnings);

// libtiff alone, for the TIFFs OpenCV does not read: any bit depth and colour model that
// libtiff turns into RGB, 2- or 4-bit palettes among them. A strip or a row of tiles is
// decoded at a time, so that little more than the picture itself is held; any libtiff error
// refuses the picture. Turned upright by the orientation tag, as OpenCV turns a TIFF.
cv::Mat decodeTiff(PictureBytes bytes, bool grey, Warnings &warnings);

} // namespace classify
