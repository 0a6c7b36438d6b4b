/*
 * Turns a claimed size or a decoder's message into an UnreadablePicture whose kind and text tell
 * why the picture is refused; a size within the limits just returns.
 */
#include "PictureLimits.h"

#include "Messages.h"
#include "UnreadablePicture.h"

#include <cctype>
#include <string>

namespace classify {

void checkPixelCount(std::uint64_t width, std::uint64_t height)
{
    const std::string size = std::to_string(width) + "×" + std::to_string(height);
    if (width == 0 || height == 0)
        throw UnreadablePicture(UnreadablePicture::Kind::NoPixels,
                                tr("the picture has no pixels ({1})", {size}));
    // Sides of at most 32 bits each cannot wrap this 64-bit product.
    if (width * height > MaxPixels)
        throw UnreadablePicture(
            UnreadablePicture::Kind::TooManyPixels,
            tr("the picture has {1} pixels, more than the 100 megapixels taken", {size}));
    // A picture of 2000000 × 10 has only 20 megapixels, yet stops here.
    if (width > MaxSide || height > MaxSide)
        throw UnreadablePicture(
            UnreadablePicture::Kind::TooCostly,
            tr("the picture has {1} pixels, a side longer than the 1048576 pixels taken", {size}));
}

void throwDamaged(const char *decoderMessage)
{
    // Some decoders end their words with a line break (libheif does); the reason is one line.
    std::string said = decoderMessage;
    // The cast matters: std::isspace is undefined for a negative char, which a UTF-8 byte can be.
    while (!said.empty() && std::isspace(static_cast<unsigned char>(said.back())))
        said.pop_back();
    throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                            tr("damaged or cut short picture: it does not decode ({1})", {said}));
}

} // namespace classify
