/*
 * Turns a picture that libde265 has decoded into a libheif image owned by the caller. described()
 * gathers the plane pointers, strides, sizes and colour codes into a Picture without copying
 * pixels, and colourPicture() or greyPicture() then allocates an image and fills it from that
 * Picture. The grey path either copies the luma or converts the colours, and falls back on the
 * colour path when the conversion declines. Both write to `out` only on success; on an error the
 * half-built image is released.
 */
#include "HevcPicture.h"

#include "YCbCrGrey.h"

#include <cstring>
#include <memory>

namespace classify {

namespace {

constexpr heif_error Success{heif_error_Ok, heif_suberror_Unspecified, "Success"};

using Image = std::unique_ptr<heif_image, decltype(&heif_image_release)>;

// The stream's colour profile, as libheif's plugin gives it. The classifier never asks
// libheif for strict decoding, so a value out of range is a warning on the picture and
// leaves libheif's default in its place.
heif_color_profile_nclx *streamProfile(const Picture &picture, heif_image *warned)
{
    // The new profile starts with libheif's defaults, and a setter that fails leaves its default
    // standing. The caller must free the profile.
    heif_color_profile_nclx *nclx = heif_nclx_color_profile_alloc();
    // The braces run all three setters before the loop looks at any result, so one bad value does
    // not keep the others from being set.
    for (const heif_error error :
         {heif_nclx_color_profile_set_color_primaries(nclx, std::uint16_t(picture.primaries)),
          heif_nclx_color_profile_set_transfer_characteristics(nclx,
                                                               std::uint16_t(picture.transfer)),
          heif_nclx_color_profile_set_matrix_coefficients(nclx, std::uint16_t(picture.matrix))})
        if (error.code != heif_error_Ok && warned != nullptr)
            heif_image_add_decoding_warning(warned, error);
    nclx->full_range_flag = picture.fullRange;
    return nclx;
}

// `rows` and `stride` are set only when the plane was added, so callers check the error before
// using them.
heif_error addPlane(heif_image *image, heif_channel channel, int width, int height, int bits,
                    std::uint8_t *&rows, int &stride)
{
    // An empty plane is turned down here, before libheif is asked to allocate it.
    if (width <= 0 || height <= 0)
        return {heif_error_Decoder_plugin_error, heif_suberror_Invalid_image_size, ""};
    const heif_error error = heif_image_add_plane(image, channel, width, height, bits);
    if (error.code == heif_error_Ok)
        rows = heif_image_get_plane(image, channel, &stride);
    return error;
}

// Goes row by row because the two strides may differ; `rowBytes` covers the pixels alone, so
// padding is neither read nor written. The offsets are computed in size_t, as row times stride
// could outgrow an int.
void copyRows(const std::uint8_t *from, int fromStride, std::uint8_t *to, int toStride,
              std::size_t rowBytes, int rows)
{
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + std::size_t(y) * std::size_t(toStride),
                    from + std::size_t(y) * std::size_t(fromStride), rowBytes);
}

// What libheif converts the picture by: the file's colour profile, else the stream's.
ColourMatrix conversionOf(const Picture &picture, const heif_color_profile_nclx *fileProfile)
{
    // The file's profile replaces the stream's as a whole; the two are never mixed field by field.
    if (fileProfile != nullptr)
        return {fileProfile->matrix_coefficients, fileProfile->color_primaries,
                fileProfile->full_range_flag != 0};
    // Going through streamProfile() gives out-of-range codes the same defaults here as in the
    // colour picture. There is no image to warn on, so the warnings are dropped.
    heif_color_profile_nclx *nclx = streamProfile(picture, nullptr);
    // The values are taken out before the profile is freed.
    const ColourMatrix colour{nclx->matrix_coefficients, nclx->color_primaries,
                              nclx->full_range_flag != 0};
    heif_nclx_color_profile_free(nclx);
    return colour;
}

} // namespace

std::optional<Picture> described(const de265_image *image)
{
    // Zeroed first, so that a picture with one plane leaves its chroma pointers null and its
    // chroma sizes 0.
    Picture picture{};
    const de265_chroma chroma = de265_get_chroma_format(image);
    picture.chroma = heif_chroma(chroma); // the two libraries number them alike
    picture.planes = chroma == de265_chroma_mono ? 1 : 3;
    picture.bits = de265_get_bits_per_pixel(image, 0);
    for (int c = 0; c < picture.planes; ++c) {
        // Luma sets the depth and the chroma planes must match it: 8-bit luma with 10-bit chroma
        // gives an empty result.
        if (de265_get_bits_per_pixel(image, c) != picture.bits)
            return std::nullopt;
        picture.pixels[c] = de265_get_image_plane(image, c, &picture.strides[c]);
        picture.widths[c] = de265_get_image_width(image, c);
        picture.heights[c] = de265_get_image_height(image, c);
    }
    picture.primaries = de265_get_image_colour_primaries(image);
    picture.transfer = de265_get_image_transfer_characteristics(image);
    picture.matrix = de265_get_image_matrix_coefficients(image);
    picture.fullRange = de265_get_image_full_range_flag(image) != 0;
    return picture;
}

heif_error colourPicture(const Picture &picture, heif_image **out)
{
    heif_image *created = nullptr;
    heif_error error =
        heif_image_create(picture.widths[0], picture.heights[0],
                          picture.planes == 1 ? heif_colorspace_monochrome : heif_colorspace_YCbCr,
                          picture.chroma, &created);
    if (error.code != heif_error_Ok)
        return error;
    // From here each early return releases the image; `created` stays as a plain pointer for the
    // libheif calls.
    Image image(created, heif_image_release);
    constexpr heif_channel Channels[] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    // Bytes per sample, rounded up: 8 bits take (8 + 7) / 8 = 1, 10 bits take 17 / 8 = 2.
    const int bytes = (picture.bits + 7) / 8;
    for (int c = 0; c < picture.planes; ++c) {
        std::uint8_t *rows = nullptr;
        int stride = 0;
        // Each plane has its own size, as chroma may be smaller than luma: in 4:2:0 it is half as
        // wide and half as high.
        error = addPlane(created, Channels[c], picture.widths[c], picture.heights[c], picture.bits,
                         rows, stride);
        if (error.code != heif_error_Ok)
            return error;
        copyRows(picture.pixels[c], picture.strides[c], rows, stride,
                 std::size_t(picture.widths[c]) * std::size_t(bytes), picture.heights[c]);
    }
    // Passing the image lets out-of-range colour codes be recorded on it as warnings.
    heif_color_profile_nclx *nclx = streamProfile(picture, created);
    heif_image_set_nclx_color_profile(created, nclx);
    // The image keeps its own copy of the profile, so this one is still ours to free.
    heif_nclx_color_profile_free(nclx);
    *out = image.release();
    return Success;
}

heif_error greyPicture(const Picture &picture, const heif_color_profile_nclx *fileProfile,
                       heif_image **out)
{
    heif_image *created = nullptr;
    heif_error error =
        heif_image_create(picture.widths[0], picture.heights[0], heif_colorspace_monochrome,
                          heif_chroma_monochrome, &created);
    if (error.code != heif_error_Ok)
        return error;
    Image image(created, heif_image_release);
    std::uint8_t *rows = nullptr;
    int stride = 0;
    error = addPlane(created, heif_channel_Y, picture.widths[0], picture.heights[0], picture.bits,
                     rows, stride);
    if (error.code != heif_error_Ok)
        return error;
    // With luma alone there is nothing to convert, so the samples are copied at their full depth
    // and the colour profile plays no part.
    if (picture.planes == 1) {
        copyRows(picture.pixels[0], picture.strides[0], rows, stride,
                 std::size_t(picture.widths[0]) * std::size_t((picture.bits + 7) / 8),
                 picture.heights[0]);
    } else {
        // The last two values say whether chroma is halved across and down: 4:4:4 gives 0 and 0,
        // 4:2:2 gives 1 and 0, 4:2:0 gives 1 and 1.
        const YCbCrPlanes planes{picture.widths[0],
                                 picture.heights[0],
                                 picture.bits,
                                 picture.pixels[0],
                                 picture.strides[0],
                                 picture.pixels[1],
                                 picture.pixels[2],
                                 picture.strides[1],
                                 picture.chroma == heif_chroma_444 ? 0 : 1,
                                 picture.chroma == heif_chroma_420 ? 1 : 0};
        // When the conversion declines, the grey image is dropped and `out` receives a YCbCr one,
        // so a caller must not take success to mean a monochrome image.
        if (!greyFromYCbCr(planes, conversionOf(picture, fileProfile), rows, stride))
            return colourPicture(picture, out);
    }
    *out = image.release();
    return Success;
}

} // namespace classify
