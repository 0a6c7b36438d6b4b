/*
 * Converts the picture row by row: rgbRow turns one row of samples into 8-bit RGB in a small
 * buffer, and cvtColor reduces that row to grey. The RGB buffer is reused for every row, so the
 * working memory grows with the width alone. The coefficients depend only on the matrix and are
 * reckoned once, before the loop. The bit depth decides whether samples are read, and grey
 * written, as bytes or as 16-bit words.
 */
#include "YCbCrGrey.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace classify {

namespace {

// libheif's coefficients, reckoned from the matrix's Kr and Kb in float in the same order
// as libheif reckons them, so that each one rounds alike.
struct Coefficients {
    float rCr;
    float gCb;
    float gCr;
    float bCb;
};

Coefficients coefficients(int matrix)
{
    float kr = 0;
    float kb = 0;
    switch (matrix) {
    case 1:
        kr = 0.2126f;
        kb = 0.0722f;
        break;
    case 4:
        kr = 0.30f;
        kb = 0.11f;
        break;
    case 5:
    case 6:
        kr = 0.299f;
        kb = 0.114f;
        break;
    case 7:
        kr = 0.212f;
        kb = 0.087f;
        break;
    case 9:
    case 10:
        kr = 0.2627f;
        kb = 0.0593f;
        break;
    }
    // Must come before the formulas: with both at zero they would give 2, 0, 0 and 2 and so take
    // chroma out of green altogether.
    if (kb == 0 && kr == 0) // unspecified, or one libheif does not know: BT.601's
        return {1.402f, -0.344136f, -0.714136f, 1.772f};
    // Matrix 1, for example, gives about 1.5748, -0.1873, -0.4681 and 1.8556; the green pair is
    // negative because kb + kr - 1 is.
    return {2 * (-kr + 1), 2 * kb * (-kb + 1) / (kb + kr - 1), 2 * kr * (-kr + 1) / (kb + kr - 1),
            2 * (-kb + 1)};
}

// libheif clips YCgCo to 8 bits whatever the depth.
int clippedTo8Bits(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Rounded as libheif rounds: half up, by truncation.
int rounded(float value, int largest)
{
    // 2.5 becomes 3. Truncation goes toward zero, so negative values do not round alike, but they
    // all end at 0 anyway.
    const long whole = long(value + 0.5f);
    return int(whole < 0 ? 0 : whole > largest ? largest : whole);
}

template <typename Sample> const Sample *rowOf(const void *plane, int stride, int y)
{
    // The stride counts bytes, so the row is found before the cast to Sample; multiplying as
    // size_t keeps a large plane's offset from overflowing int.
    const auto *row =
        static_cast<const std::uint8_t *>(plane) + std::size_t(y) * std::size_t(stride);
    return reinterpret_cast<const Sample *>(row);
}

// One row of libheif's RGB, interleaved and brought to 8 bits, into `rgb`.
template <typename Sample>
void rgbRow(const YCbCrPlanes &planes, const ColourMatrix &colour, const Coefficients &k, int y,
            std::uint8_t *rgb)
{
    // At 10 bits these are 1023, 512, 64 and 2. The depth must be at least 8, or the last two
    // would shift by a negative count.
    const int largest = (1 << planes.bits) - 1;
    const int half = 1 << (planes.bits - 1);
    const int limitedOffset = 16 << (planes.bits - 8);
    const int dropped = planes.bits - 8;
    const Sample *lumas = rowOf<Sample>(planes.y, planes.yStride, y);
    // With a shift of 1, rows 0 and 1 both read chroma row 0, and rows 2 and 3 read row 1.
    const Sample *blues = rowOf<Sample>(planes.cb, planes.chromaStride, y >> planes.chromaShiftY);
    const Sample *reds = rowOf<Sample>(planes.cr, planes.chromaStride, y >> planes.chromaShiftY);
    for (int x = 0; x < planes.width; ++x, rgb += 3) {
        const int luma = lumas[x];
        const int blue = blues[x >> planes.chromaShiftX];
        const int red = reds[x >> planes.chromaShiftX];
        int r = 0;
        int g = 0;
        int b = 0;
        if (colour.matrix == 0) { // the planes hold G, B and R themselves
            const auto expanded = [&](int value) {
                return colour.fullRange ? value : ((value * 219 + 128) >> 8) + limitedOffset;
            };
            r = expanded(red);
            g = expanded(luma);
            b = expanded(blue);
        } else if (colour.matrix == 8) { // YCgCo
            const int cg = blue - half;
            const int co = red - half;
            r = clippedTo8Bits(luma - cg + co);
            g = clippedTo8Bits(luma + cg);
            b = clippedTo8Bits(luma - cg - co);
        } else {
            float yv = float(luma);
            float cb = float(blue - half);
            float cr = float(red - half);
            if (!colour.fullRange) {
                // At 8 bits a luma of 235 becomes 219 * 1.1689, about 255.99, which rounds to 256;
                // the clip to `largest` brings it back to 255.
                yv = (yv - float(limitedOffset)) * 1.1689f;
                cb = cb * 1.1429f;
                cr = cr * 1.1429f;
            }
            r = rounded(yv + k.rCr * cr, largest);
            g = rounded(yv + k.gCb * cb + k.gCr * cr, largest);
            b = rounded(yv + k.bCb * cb, largest);
        }
        rgb[0] = std::uint8_t(r >> dropped);
        rgb[1] = std::uint8_t(g >> dropped);
        rgb[2] = std::uint8_t(b >> dropped);
    }
}

} // namespace

bool greyFromYCbCr(const YCbCrPlanes &planes, const ColourMatrix &colour, void *grey,
                   int greyStride)
{
    if (colour.matrix == 12 || colour.matrix == 13)
        return false;
    const Coefficients k = coefficients(colour.matrix);
    std::vector<std::uint8_t> rgb(std::size_t(planes.width) * 3);
    // This header shares the vector's memory, so each rgbRow call refills it; resizing the vector
    // would leave it dangling.
    const cv::Mat rgbRow8(1, planes.width, CV_8UC3, rgb.data());
    cv::Mat greyRow8(1, planes.width, CV_8UC1);
    for (int y = 0; y < planes.height; ++y) {
        auto *row = static_cast<std::uint8_t *>(grey) + std::size_t(y) * std::size_t(greyStride);
        if (planes.bits == 8) {
            rgbRow<std::uint8_t>(planes, colour, k, y, rgb.data());
            // Already of the size and type cvtColor produces, so the grey lands directly in the
            // caller's row instead of in a new allocation.
            cv::Mat into(1, planes.width, CV_8UC1, row);
            cv::cvtColor(rgbRow8, into, cv::COLOR_RGB2GRAY);
        } else {
            rgbRow<std::uint16_t>(planes, colour, k, y, rgb.data());
            cv::cvtColor(rgbRow8, greyRow8, cv::COLOR_RGB2GRAY);
            // The 8-bit grey goes back up to the planes' depth: 200 at 10 bits is stored as 800,
            // with the low two bits zero.
            auto *samples = reinterpret_cast<std::uint16_t *>(row);
            for (int x = 0; x < planes.width; ++x)
                samples[x] = std::uint16_t(greyRow8.at<std::uint8_t>(x) << (planes.bits - 8));
        }
    }
    return true;
}

} // namespace classify
