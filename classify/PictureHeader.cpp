#include "PictureHeader.h"

#include "Messages.h"
#include "PictureDecoders.h"
#include "UnreadablePicture.h"

#include <algorithm>
#include <array>
#include <string>

namespace classify {

namespace {

using Bytes = std::span<const unsigned char>;

// Input shorter than the magic counts as no match, so callers need no length check of their own
// first.
bool startsWith(Bytes bytes, std::initializer_list<unsigned char> magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

[[noreturn]] void cutShort()
{
    throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                            tr("damaged picture: the header is cut short"));
}

// Reads an unsigned number of `size` bytes at `offset`, or throws when the bytes end first.
std::uint32_t number(Bytes bytes, std::size_t offset, std::size_t size, bool bigEndian)
{
    // Comparing by subtraction, after the offset is known to lie inside, cannot wrap around as
    // offset + size could with an offset taken from the file.
    if (offset > bytes.size() || bytes.size() - offset < size)
        cutShort();
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t byte = bytes[offset + i];
        // The bytes 01 02 give 0x0102 = 258 when big-endian and 0x0201 = 513 when little-endian.
        value |= bigEndian ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
    }
    return value;
}

PictureHeader png(Bytes bytes)
{
    // The first chunk is always IHDR, width and height first in it.
    if (!startsWith(bytes.subspan(std::min<std::size_t>(12, bytes.size())), {'I', 'H', 'D', 'R'}))
        cutShort();
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20.
    return {PictureFormat::Png, number(bytes, 16, 4, true), number(bytes, 20, 4, true)};
}

bool isStartOfFrame(unsigned char marker)
{
    // C4, C8 and CC lie in the same range but are not frame headers: they stand for Huffman
    // tables, a reserved extension and arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader jpeg(Bytes bytes)
{
    // Walk the marker segments up to the frame header, which holds the size.
    std::size_t at = 2;
    for (;;) {
        if (number(bytes, at, 1, true) != 0xFF)
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: no JPEG frame header"));
        // Any number of FF fill bytes may precede a marker. The loop ends at the latest when
        // number throws at the end of the bytes, so the marker read below is in range.
        while (number(bytes, at, 1, true) == 0xFF)
            ++at;
        const unsigned char marker = bytes[at++];
        // These have no length field; taking the bytes after them for one would throw the walk off
        // the segment boundaries.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        // Past the end of the image or the start of a scan, no frame header can be found by
        // walking segments.
        if (marker == 0xD9 || marker == 0xDA)
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: no JPEG frame header"));
        // `at` is now on the segment's length: two bytes of length and one of precision come
        // first, then the height at +3 and the width at +5.
        if (isStartOfFrame(marker))
            return {PictureFormat::Jpeg, number(bytes, at + 5, 2, true),
                    number(bytes, at + 3, 2, true)};
        const std::uint32_t length = number(bytes, at, 2, true);
        if (length < 2)
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: bad JPEG segment length"));
        // The length counts its own two bytes but not the marker: with `at` on 4 and a length of
        // 16, the next marker is at 20. Values under 2 are refused above because they could not
        // even cover the field itself.
        at += length;
    }
}

// Eight bytes, as BigTIFF's offsets, counts and LONG8 values are.
std::uint64_t wideNumber(Bytes bytes, std::size_t offset, bool bigEndian)
{
    const std::uint64_t first = number(bytes, offset, 4, bigEndian);
    const std::uint64_t second = number(bytes, offset + 4, 4, bigEndian);
    return bigEndian ? first << 32 | second : second << 32 | first;
}

PictureHeader tiff(Bytes bytes, bool big)
{
    const bool bigEndian = bytes[0] == 'M';
    // A BigTIFF's directory has an 8-byte count and entries of 20 bytes, with 8-byte counts
    // and values; a classic one a 2-byte count and entries of 12.
    const std::uint64_t directory =
        big ? wideNumber(bytes, 8, bigEndian) : number(bytes, 4, 4, bigEndian);
    const std::uint64_t entries =
        big ? wideNumber(bytes, directory, bigEndian) : number(bytes, directory, 2, bigEndian);
    const std::size_t first = std::size_t(directory) + (big ? 8 : 2);
    const std::size_t entrySize = big ? 20 : 12;
    // Width, height, tile width and tile length: tags 256, 257, 322 and 323.
    std::uint64_t sizes[4] = {};
    bool have[4] = {};
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::size_t entry = first + entrySize * std::size_t(i);
        const std::uint32_t tag = number(bytes, entry, 2, bigEndian);
        const int which = tag == 256 ? 0 : tag == 257 ? 1 : tag == 322 ? 2 : tag == 323 ? 3 : -1;
        if (which < 0)
            continue;
        // Readers differ on which of two copies counts, so the size checked here might not
        // be the one decoded.
        if (have[which])
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: a TIFF size field given twice"));
        const std::uint32_t type = number(bytes, entry + 2, 2, bigEndian);
        const std::size_t value = entry + (big ? 12 : 8);
        // SHORT, LONG, or in a BigTIFF LONG8, which libtiff takes only up to 32 bits too.
        if (type == 16 && big)
            sizes[which] = wideNumber(bytes, value, bigEndian);
        else if (type == 3 || type == 4)
            sizes[which] = number(bytes, value, type == 3 ? 2 : 4, bigEndian);
        else
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: bad TIFF size field"));
        if (sizes[which] > UINT32_MAX)
            throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                    tr("damaged picture: bad TIFF size field"));
        have[which] = true;
    }
    if (!have[0] || !have[1])
        throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                tr("damaged picture: the TIFF header has no size"));
    // A tile is decoded whole, into a buffer of its own size, whatever the picture's: a few
    // bytes can claim a tile of a gigabyte around a picture of a hundred pixels.
    constexpr std::uint64_t SmallTile = 1024 * 1024;
    const std::uint64_t tilePixels = sizes[2] * sizes[3];
    if (have[2] && have[3] && tilePixels > std::max(sizes[0] * sizes[1], SmallTile))
        throw UnreadablePicture(
            UnreadablePicture::Kind::TooCostly,
            tr("the TIFF has tiles of {1} pixels, more than its picture: built to take "
               "memory, or damaged",
               {std::to_string(sizes[2]) + "×" + std::to_string(sizes[3])}));
    return {PictureFormat::Tiff, sizes[0], sizes[1]};
}

PictureHeader bmp(Bytes bytes)
{
    // The file header takes 14 bytes, so this is the info header's own size, which tells the old
    // layout from the later ones.
    const std::uint32_t infoSize = number(bytes, 14, 4, false);
    if (infoSize == 12) // the old OS/2 header: 16-bit sizes
        return {PictureFormat::Bmp, number(bytes, 18, 2, false), number(bytes, 20, 2, false)};
    const auto width = std::int32_t(number(bytes, 18, 4, false));
    // Kept signed for the sign test, then widened to 64 bits before it is negated, because
    // -2147483648 has no positive 32-bit counterpart.
    const auto height = std::int32_t(number(bytes, 22, 4, false));
    if (width < 0)
        throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                                tr("damaged picture: negative BMP width"));
    // A negative height means rows stored top down.
    return {PictureFormat::Bmp, std::uint64_t(width),
            height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height)};
}

// RIFF, then the first chunk: VP8 (lossy), VP8L (lossless) or VP8X (extended).
PictureHeader webp(Bytes bytes)
{
    const std::uint32_t chunk = number(bytes, 12, 4, true);
    if (chunk == 0x56503820) // "VP8 ": 14-bit sizes after the key frame's start code
        return {PictureFormat::Webp, number(bytes, 26, 2, false) & 0x3FFF,
                number(bytes, 28, 2, false) & 0x3FFF};
    if (chunk == 0x5650384C) { // "VP8L": 14 bits each of width - 1 and height - 1
        const std::uint32_t sizes = number(bytes, 21, 4, false);
        return {PictureFormat::Webp, (sizes & 0x3FFF) + 1, ((sizes >> 14) & 0x3FFF) + 1};
    }
    if (chunk == 0x56503858 && (number(bytes, 20, 1, false) & 0x02) != 0) // animation flag
        throw UnreadablePicture(UnreadablePicture::Kind::UnknownFormat,
                                tr("an animated WebP picture, which cannot be read: save one "
                                   "frame as a still picture"));
    if (chunk == 0x56503858) // "VP8X": 24 bits each of width - 1 and height - 1
        return {PictureFormat::Webp, std::uint64_t(number(bytes, 24, 3, false)) + 1,
                std::uint64_t(number(bytes, 27, 3, false)) + 1};
    throw UnreadablePicture(UnreadablePicture::Kind::Damaged,
                            tr("damaged picture: unknown WebP chunk"));
}

// An ISO media file whose brand is one of HEIF's still-picture brands.
bool isHeif(Bytes bytes)
{
    // The offset is clamped because subspan must not start past the end; a shorter input then
    // gives an empty span and no match.
    if (!startsWith(bytes.subspan(std::min<std::size_t>(4, bytes.size())), {'f', 't', 'y', 'p'}) ||
        bytes.size() < 12)
        return false;
    static constexpr std::array<std::array<unsigned char, 4>, 7> Brands = {{{'h', 'e', 'i', 'c'},
                                                                            {'h', 'e', 'i', 'x'},
                                                                            {'h', 'e', 'i', 'm'},
                                                                            {'h', 'e', 'i', 's'},
                                                                            {'m', 'i', 'f', '1'},
                                                                            {'m', 's', 'f', '1'},
                                                                            {'a', 'v', 'i', 'f'}}};
    return std::any_of(Brands.begin(), Brands.end(), [&](const auto &brand) {
        return std::equal(brand.begin(), brand.end(), bytes.begin() + 8);
    });
}

} // namespace

PictureHeader readPictureHeader(Bytes bytes)
{
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return png(bytes);
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return jpeg(bytes);
    if (startsWith(bytes, {'I', 'I', 42, 0}) || startsWith(bytes, {'M', 'M', 0, 42}))
        return tiff(bytes, false);
    if (startsWith(bytes, {'I', 'I', 43, 0}) || startsWith(bytes, {'M', 'M', 0, 43}))
        return tiff(bytes, true);
    if (startsWith(bytes, {'B', 'M'}))
        return bmp(bytes);
    if (startsWith(bytes, {'R', 'I', 'F', 'F'}) && bytes.size() >= 12 &&
        startsWith(bytes.subspan(8), {'W', 'E', 'B', 'P'}))
        return webp(bytes);
    if (isHeif(bytes)) {
        const PictureSize size = heifSize(bytes);
        return {PictureFormat::Heif, size.width, size.height};
    }
    throw UnreadablePicture(UnreadablePicture::Kind::UnknownFormat,
                            tr("not a PNG, JPEG, TIFF, BMP, WebP or HEIC picture"));
}

} // namespace classify
