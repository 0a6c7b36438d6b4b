#include "PictureDecoders.h"

#include "PictureLimits.h"

#include <libheif/heif.h>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <string>

namespace classify {

namespace {

template <typename T, void (*Free)(T *)> struct Freer {
    void operator()(T *pointer) const { Free(pointer); }
};
using Context = std::unique_ptr<heif_context, Freer<heif_context, heif_context_free>>;
using Handle =
    std::unique_ptr<heif_image_handle, Freer<const heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Freer<const heif_image, heif_image_release>>;

void check(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        throwDamaged(error.message);
}

// The file's primary picture; its size is known before anything is decoded.
Handle primaryPicture(const Context &context, PictureBytes bytes)
{
    check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(),
                                                     nullptr));
    heif_image_handle *primary = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &primary));
    return Handle(primary);
}

} // namespace

PictureSize heifSize(PictureBytes bytes)
{
    const Context context(heif_context_alloc());
    const Handle handle = primaryPicture(context, bytes);
    return {std::uint64_t(heif_image_handle_get_width(handle.get())),
            std::uint64_t(heif_image_handle_get_height(handle.get()))};
}

cv::Mat decodeHeif(PictureBytes bytes, bool grey, Warnings &)
{
    const Context context(heif_context_alloc());
    // A phone's HEIC is a grid of tiles, which libheif would decode on threads of its own;
    // the classifier works on one core, as the window's side-by-side pictures expect.
    heif_context_set_max_decoding_threads(context.get(), 0);
    const Handle handle = primaryPicture(context, bytes);
    heif_image_handle *const primary = handle.get();
    const int shownWidth = heif_image_handle_get_width(primary);
    const int shownHeight = heif_image_handle_get_height(primary);
    checkPixelCount(std::uint64_t(shownWidth), std::uint64_t(shownHeight));
    // The size above is the one shown, after the file's own crop; the decoder first makes
    // the whole picture as stored.
    checkPixelCount(std::uint64_t(heif_image_handle_get_ispe_width(primary)),
                    std::uint64_t(heif_image_handle_get_ispe_height(primary)));
    heif_image *decoded = nullptr;
    check(heif_decode_image(primary, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                            nullptr));
    const Image image(decoded);
    int stride = 0;
    const std::uint8_t *pixels =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (pixels == nullptr)
        throwDamaged("no pixels");
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    // libheif decodes the coded picture at the size its own stream gives, whatever the size
    // checked above says: a file that claims a small picture may hold a huge one.
    if (width != shownWidth || height != shownHeight) {
        const std::string said = "the coded picture is " + std::to_string(width) + "×" +
                                 std::to_string(height) + ", not the " +
                                 std::to_string(shownWidth) + "×" + std::to_string(shownHeight) +
                                 " its header gives";
        throwDamaged(said.c_str());
    }
    const cv::Mat rgb(height, width, CV_8UC3, const_cast<std::uint8_t *>(pixels),
                      std::size_t(stride));
    cv::Mat picture;
    cv::cvtColor(rgb, picture, grey ? cv::COLOR_RGB2GRAY : cv::COLOR_RGB2BGR);
    return picture;
}

} // namespace classify
