#include "PictureDecoders.h"

#include "PictureLimits.h"

#include <png.h>

namespace classify {

namespace {

// Frees libpng's reading state however the decoding ends.
class PngImage {
public:
    // libpng refuses an image structure whose version is not set before the first call.
    PngImage() { m_image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&m_image); }
    PngImage(const PngImage &) = delete;
    PngImage &operator=(const PngImage &) = delete;

    png_image &operator*() { return m_image; }
    png_image *operator->() { return &m_image; }

private:
    png_image m_image{};
};

} // namespace

cv::Mat decodePng(PictureBytes bytes, bool grey, Warnings &warnings)
{
    PngImage image;
    if (!png_image_begin_read_from_memory(&*image, bytes.data(), bytes.size()))
        throwDamaged(image->message);
    checkPixelCount(image->width, image->height);
    // Without a gamma chunk libpng takes 16-bit samples for linear light and brightens them
    // on the way to 8 bits; such files come from tools that write the greys as shown.
    image->flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const bool colour = !grey && (image->format & PNG_FORMAT_FLAG_COLOR) != 0;
    image->format = colour ? PNG_FORMAT_BGR : PNG_FORMAT_GRAY;
    cv::Mat picture(int(image->height), int(image->width), colour ? CV_8UC3 : CV_8UC1);
    // Transparent parts are shown on white, like paper.
    const png_color paper{255, 255, 255};
    if (!png_image_finish_read(&*image, &paper, picture.data, png_int_32(picture.step), nullptr))
        throwDamaged(image->message);
    if (image->warning_or_error & PNG_IMAGE_WARNING)
        warnings.emplace_back(image->message);
    return picture;
}

} // namespace classify
