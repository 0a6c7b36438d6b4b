/*
 * Finds the orientation tag in an Exif block and turns a picture to match. The search walks the
 * first TIFF directory only, and its numbers are read through number(), which checks bounds, so a
 * block cut off before the tag ends in 1, the value for which upright() changes nothing.
 */
#include "ExifOrientation.h"

#include <algorithm>
#include <array>

namespace classify {

namespace {

// A TIFF-ordered number of `size` bytes at `offset`; false when it lies past the end.
bool number(std::span<const unsigned char> bytes, std::size_t offset, std::size_t size,
            bool bigEndian, std::uint32_t &value)
{
    // The offset is compared first because the subtraction is unsigned: offset 20 in 10 bytes
    // would wrap to a huge remainder and pass.
    if (offset > bytes.size() || bytes.size() - offset < size)
        return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t byte = bytes[offset + i];
        value |= bigEndian ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
    }
    return true;
}

} // namespace

int exifOrientation(std::span<const unsigned char> app1)
{
    static constexpr std::array<unsigned char, 6> Exif = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < Exif.size() + 8 || !std::equal(Exif.begin(), Exif.end(), app1.begin()))
        return 1;
    const std::span<const unsigned char> tiff = app1.subspan(Exif.size());
    if (tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M'))
        return 1;
    const bool bigEndian = tiff[0] == 'M';
    std::uint32_t directory = 0, entries = 0;
    if (!number(tiff, 4, 4, bigEndian, directory) ||
        !number(tiff, directory, 2, bigEndian, entries))
        return 1;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes each after a 2-byte count: with the directory at 8, entry 1 starts
        // at 8 + 2 + 12 = 22.
        const std::size_t entry = std::size_t(directory) + 2 + 12 * std::size_t(i);
        std::uint32_t tag = 0, value = 0;
        if (!number(tiff, entry, 2, bigEndian, tag))
            return 1;
        // A SHORT sits in the first two bytes of the four-byte value field: 6 is stored as 00 06
        // 00 00 in big-endian files, so reading all four would give 0x00060000.
        if (tag == 0x0112) // Orientation, a SHORT
            return number(tiff, entry + 8, 2, bigEndian, value) && value >= 1 && value <= 8
                       ? int(value)
                       : 1;
    }
    return 1;
}

cv::Mat upright(const cv::Mat &picture, int orientation)
{
    cv::Mat turned;
    switch (orientation) {
    case 2:
        cv::flip(picture, turned, 1);
        return turned;
    case 3:
        cv::rotate(picture, turned, cv::ROTATE_180);
        return turned;
    case 4:
        cv::flip(picture, turned, 0);
        return turned;
    case 5:
        cv::transpose(picture, turned);
        return turned;
    case 6:
        cv::rotate(picture, turned, cv::ROTATE_90_CLOCKWISE);
        return turned;
    case 7:
        cv::transpose(picture, turned);
        cv::flip(turned, turned, -1);
        return turned;
    case 8:
        cv::rotate(picture, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        return turned;
    default:
        // The result shares its pixels with `picture`; the other cases fill a matrix of their own.
        return picture;
    }
}

} // namespace classify
