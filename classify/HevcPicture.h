#pragma once
// A picture libde265 has decoded, and libheif's image of it, as a decoder plugin hands it
// over (HevcDecoder.h): the YCbCr picture as libheif's own plugin copies it, or its grey.

#include <libde265/de265.h>
#include <libheif/heif.h>

#include <array>
#include <cstdint>
#include <optional>

namespace classify {

// A picture libde265 gave out, each plane from the corner of its conformance window, as
// libheif's plugin copies it. The planes are libde265's, until it decodes on.
struct Picture {
    heif_chroma chroma;
    int planes; // 1 for a grey picture
    int bits;
    std::array<const std::uint8_t *, 3> pixels{};
    std::array<int, 3> strides{};
    std::array<int, 3> widths{};
    std::array<int, 3> heights{};
    int primaries;
    int transfer;
    int matrix;
    bool fullRange;
};

// Empty when its planes are not all of one depth, which libheif does not take.
std::optional<Picture> described(const de265_image *image);

// The YCbCr picture in libheif's own image, with the stream's colour profile.
heif_error colourPicture(const Picture &picture, heif_image **out);

// The picture grey, as a grey libheif image of the picture's depth (libheif holds a picture
// to the depth its file gives): a grey picture's own luma, which is what libheif makes its
// RGB of, or the grey of its colours (YCbCrGrey.h) in the top 8 bits, converted by
// `fileProfile` where the file gives one. Colours that the grey does not follow libheif in
// come out in colour instead.
heif_error greyPicture(const Picture &picture, const heif_color_profile_nclx *fileProfile,
                       heif_image **out);

} // namespace classify
