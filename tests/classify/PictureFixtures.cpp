/*
 * Builds small picture files in memory, mostly byte by byte, so that a test can choose sizes, bit
 * depths and damage that an ordinary writer would not produce. The TIFFs all pass through
 * tiffFile, which lays out one directory and places the strips or tiles after it; the callers
 * differ in the fields and chunks they give it. The bare headers stop after the claimed size or
 * pad what follows with zeros. packedTiff and packedTiffPixels form a pair, one giving the file
 * and the other the pixels to expect from it, and share packedColour so that they agree.
 */
#include "PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Writes the low `size` bytes of the value, highest first: 0x0112 in 2 bytes gives 01 12. `size`
// is at most 4, the width of the value.
void appendBig(QByteArray &bytes, quint32 value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

void appendLittle(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// The type decides how many bytes a value takes when written, and the length of the list becomes
// the field's count.
struct TiffField {
    quint16 tag, type; // SHORT (3), LONG (4) or LONG8 (16)
    QList<quint64> values;
};

void appendNumber(QByteArray &bytes, quint64 value, int size, bool bigEndian)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * (bigEndian ? size - 1 - i : i))) & 0xFF));
}

// A TIFF of one directory, classic or BigTIFF, and `chunks` (its strips or tiles) at the
// end, their offsets and sizes under `offsetsTag` and `sizesTag`; without chunks, the fields
// say where the data would be.
QByteArray tiffFile(QList<TiffField> fields, bool big, bool bigEndian,
                    const QList<QByteArray> &chunks = {}, quint16 offsetsTag = 273,
                    quint16 sizesTag = 279)
{
    const quint16 wide = big ? 16 : 4;
    if (!chunks.isEmpty()) {
        QList<quint64> sizes;
        for (const QByteArray &chunk : chunks)
            sizes.append(quint64(chunk.size()));
        // The offsets start as zeros, but their number has to be right already, since it decides
        // how much room the directory needs.
        fields += {{offsetsTag, wide, QList<quint64>(chunks.size())}, {sizesTag, wide, sizes}};
    }
    // TIFF wants the directory in ascending order of tags, and callers add fields in the order
    // that suits them.
    std::sort(fields.begin(), fields.end(),
              [](const TiffField &a, const TiffField &b) { return a.tag < b.tag; });
    const int word = big ? 8 : 4; // a count, a value or an offset
    const auto bytesOf = [](const TiffField &field) {
        return qsizetype(field.type == 3 ? 2 : field.type == 4 ? 4 : 8) * field.values.size();
    };
    const qsizetype directory = big ? 16 : 8;
    // First the end of the directory (header, entry count, entries of 12 or 20 bytes, link to the
    // next directory), then the values too long for their entry. Nine short fields in a classic
    // file end at 8 + 2 + 9 * 12 + 4 = 122, where the first chunk begins.
    qsizetype end = directory + (big ? 8 : 2) + fields.size() * (4 + 2 * word) + word;
    for (const TiffField &field : fields)
        end += bytesOf(field) > word ? bytesOf(field) : 0;
    // Filling in the offsets changes no field's length, so the layout worked out above still
    // holds.
    for (TiffField &field : fields) {
        if (field.tag == offsetsTag && !chunks.isEmpty()) {
            for (qsizetype i = 0; i < chunks.size(); ++i) {
                field.values[i] = quint64(end);
                end += chunks[i].size();
            }
        }
    }

    QByteArray bytes(bigEndian ? "MM" : "II", 2);
    appendNumber(bytes, big ? 43 : 42, 2, bigEndian);
    // BigTIFF states here that its offsets have 8 bytes, followed by a reserved zero.
    if (big) {
        appendNumber(bytes, 8, 2, bigEndian);
        appendNumber(bytes, 0, 2, bigEndian);
    }
    appendNumber(bytes, quint64(directory), word, bigEndian);
    appendNumber(bytes, quint64(fields.size()), big ? 8 : 2, bigEndian);
    QByteArray outOfLine;
    // Long values begin right after the directory. This has to match the sum above and the order
    // of the appends below, or the offsets point at the wrong bytes.
    qsizetype outOfLineAt = directory + (big ? 8 : 2) + fields.size() * (4 + 2 * word) + word;
    for (const TiffField &field : fields) {
        appendNumber(bytes, field.tag, 2, bigEndian);
        appendNumber(bytes, field.type, 2, bigEndian);
        appendNumber(bytes, quint64(field.values.size()), word, bigEndian);
        QByteArray values;
        for (const quint64 value : field.values)
            appendNumber(values, value, int(bytesOf(field) / field.values.size()), bigEndian);
        // Values that fit stay in the entry, left-justified in either byte order: a big-endian
        // SHORT of 8 in a classic file is 00 08 00 00. The limit has to be the same as in the size
        // sum above.
        if (values.size() <= word) {
            bytes.append(values.leftJustified(word, '\0'));
        } else {
            appendNumber(bytes, quint64(outOfLineAt + outOfLine.size()), word, bigEndian);
            outOfLine.append(values);
        }
    }
    appendNumber(bytes, 0, word, bigEndian); // no next directory
    bytes.append(outOfLine);
    for (const QByteArray &chunk : chunks)
        bytes.append(chunk);
    return bytes;
}

// Little-endian TIFF (BigTIFF when `big`), one strip of 8-bit grey, uncompressed (1) or
// deflated (8); `strip` may be empty for a bare header. With `tileSide`, the strip is one
// square tile instead.
QByteArray tiff(quint32 width, quint32 height, const QByteArray &strip, quint16 compression = 1,
                quint32 tileSide = 0, bool big = false)
{
    QList<TiffField> fields = {
        {256, 4, {width}},       {257, 4, {height}}, {258, 3, {8}},
        {259, 3, {compression}}, {262, 3, {1}},      {277, 3, {1}},
    };
    // Without data the header still claims a byte for each pixel. The product is taken in 64 bits,
    // so that 70000 * 70000 does not wrap in a BigTIFF.
    const quint64 stripBytes = strip.isEmpty() ? quint64(width) * height : quint64(strip.size());
    const quint16 wide = big ? 16 : 4;
    if (tileSide) {
        fields += {{322, 4, {tileSide}}, {323, 4, {tileSide}}};
        if (strip.isEmpty())
            fields += {{324, wide, {0}}, {325, wide, {stripBytes}}};
    } else {
        fields += {{278, 4, {height}}};
        if (strip.isEmpty())
            fields += {{273, wide, {0}}, {279, wide, {stripBytes}}};
    }
    if (strip.isEmpty())
        return tiffFile(fields, big, false);
    // With data, tiffFile adds the offset and size fields itself; the bare header above had to
    // supply them, with offset 0.
    return tiffFile(fields, big, false, {strip}, tileSide ? 324 : 273, tileSide ? 325 : 279);
}

QByteArray greyRows(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    // Rows are joined without the padding QImage puts at the end of its scan lines, as the strips
    // need them.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    return pixels;
}

} // namespace

QImage syntheticPrint(int size)
{
    QImage picture(size, size, QImage::Format_Grayscale8);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = 0; x < size; ++x) {
            const double radius = std::hypot(x - centre, y - centre);
            // The sine keeps the ridges between 28 and 228, starting from 128 at the centre, and
            // one period spans nine pixels. Beyond 0.45 of the size, 180 pixels for a picture of
            // 400, the background is white.
            row[x] =
                radius > 0.45 * size ? 255 : uchar(128 + 100 * std::sin(radius * 2 * M_PI / 9));
        }
    }
    return picture;
}

QByteArray encoded(const QImage &picture, const char *format)
{
    if (qstrcmp(format, "TIFF") == 0)
        return tiff(quint32(picture.width()), quint32(picture.height()), greyRows(picture));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // The chunk length counts two sizes of 4 bytes and the 5 bytes after them, not the type or the
    // CRC.
    appendBig(bytes, 13, 4);
    bytes.append("IHDR");
    appendBig(bytes, width, 4);
    appendBig(bytes, height, 4);
    bytes.append("\x08\x00\x00\x00\x00", 5); // 8-bit grey; a CRC is never reached
    appendBig(bytes, 0, 4);
    return bytes;
}

QByteArray jpegHeader(quint16 width, quint16 height)
{
    QByteArray bytes("\xFF\xD8", 2);
    bytes.append("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    bytes.append("\xFF\xC0\x00\x0B\x08", 5); // baseline frame, 8-bit samples
    // A JPEG frame gives the height before the width. Its length 0x0B covers itself, the sample
    // depth, both sizes and the four bytes of the component: 2 + 1 + 4 + 4 = 11.
    appendBig(bytes, height, 2);
    appendBig(bytes, width, 2);
    bytes.append("\x01\x01\x11\x00", 4); // one component
    return bytes;
}

QByteArray tiffHeader(quint32 width, quint32 height, quint32 tileSide, bool bigTiff)
{
    // The empty strip makes tiff() write a header with no pixel data behind it.
    return tiff(width, height, {}, 1, tileSide, bigTiff);
}

QByteArray deflatedTiff(const QImage &picture, int damagedRow, bool bigTiff)
{
    // zlib's header, a stored block per row, and the Adler-32 of the pixels.
    const QByteArray pixels = greyRows(picture);
    const int width = picture.width();
    QByteArray stream("\x78\x01", 2);
    quint32 a = 1, b = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // A stored block starts on a byte boundary, so its header is one whole byte, 1 for the
        // last block and 0 for the others.
        stream.append(char(y + 1 == picture.height() ? 1 : 0));
        appendLittle(stream, quint32(width), 2);
        // The length is followed by its complement: a width of 400 gives 90 01 and then 6F FE. The
        // damaged row repeats the length instead, which cannot match. Lengths have 16 bits, so a
        // row may be at most 65535 pixels wide.
        appendLittle(stream, y == damagedRow ? quint32(width) : ~quint32(width), 2);
        stream.append(pixels.mid(y * width, width));
    }
    for (const char byte : pixels) {
        // The cast matters where char is signed: a pixel of 200 would otherwise count as -56 and
        // spoil the checksum.
        a = (a + quint8(byte)) % 65521;
        b = (b + a) % 65521;
    }
    // zlib stores its checksum high byte first, unlike the block lengths.
    appendBig(stream, (b << 16) | a, 4);
    return tiff(quint32(width), quint32(picture.height()), stream, 8, 0, bigTiff);
}

namespace {

// Drops the low bits and stretches the rest back to 0 to 255: at 4 bits, 200 becomes 12 and then
// 12 * 255 / 15 = 204; at 1 bit it becomes 255.
int packedLevel(int value, int bits)
{
    return (value >> (8 - bits)) * 255 / ((1 << bits) - 1);
}

QRgb packedColour(int level, const TiffForm &form)
{
    if (!form.palette)
        return qRgb(level, level, level);
    return qRgb(qRed(form.tint) * level / 255, qGreen(form.tint) * level / 255,
                qBlue(form.tint) * level / 255);
}

// Rows `top` to `top + rows` of columns `left` to `left + columns` of `grey`, each pixel its
// top `bits` bits, packed from the high bit, every row to whole bytes; zero past the picture.
QByteArray packedRows(const QImage &grey, int bits, int left, int top, int columns, int rows)
{
    QByteArray bytes;
    for (int y = top; y < top + rows; ++y) {
        QByteArray row((columns * bits + 7) / 8, '\0');
        // A tile may reach past the picture. Columns stop at its right edge, and a row below it
        // gets an empty range, so the remaining bits stay zero.
        const int right = y < grey.height() ? std::min(left + columns, grey.width()) : left;
        for (int x = left; x < right; ++x) {
            const int value = grey.constScanLine(y)[x] >> (8 - bits);
            // Bit by bit, since a sample of 3 bits may run on into the next byte.
            for (int b = 0; b < bits; ++b) {
                // Bits are counted from the start of the row: at 3 bits a pixel, the third pixel
                // begins at bit 6, with two bits in the first byte and one in the second.
                const int bit = (x - left) * bits + b;
                if (value & (1 << (bits - 1 - b)))
                    row[bit / 8] = char(row[bit / 8] | (0x80 >> (bit % 8)));
            }
        }
        bytes.append(row);
    }
    return bytes;
}

} // namespace

QByteArray packedTiff(const QImage &picture, const TiffForm &form)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width(), height = grey.height();
    const quint16 size = form.big ? 16 : 4; // LONG8 in a BigTIFF, to be read as such
    QList<TiffField> fields = {
        {256, size, {quint64(width)}},      {257, size, {quint64(height)}},
        {258, 3, {quint64(form.bits)}},     {259, 3, {1}},
        {262, 3, {form.palette ? 3u : 1u}}, {277, 3, {1}},
    };
    // Orientation 1 is what a reader assumes when the field is absent, so it is left out.
    if (form.orientation != 1)
        fields += {274, 3, {form.orientation}};
    if (form.palette) {
        const int last = (1 << form.bits) - 1;
        QList<quint64> map; // all reds, then greens, then blues, of 16 bits
        // The shifts pick red, green and blue out of a QRgb. Multiplying by 257 widens 8 bits to
        // 16 by repeating the byte, so 204 (0xCC) becomes 0xCCCC and 255 becomes 65535. At 4 bits
        // the map has 3 * 16 = 48 entries.
        for (const int shift : {16, 8, 0})
            for (int i = 0; i <= last; ++i)
                map.append(quint64((packedColour(i * 255 / last, form) >> shift) & 0xFF) * 257);
        fields += {320, 3, map};
    }
    QList<QByteArray> chunks;
    if (form.tileSide) {
        const int side = int(form.tileSide);
        fields += {{322, size, {form.tileSide}}, {323, size, {form.tileSide}}};
        // Tiles go left to right, then down, and those at the edges keep their full size: 40 × 20
        // pixels with a side of 16 take 3 * 2 = 6 tiles.
        for (int y = 0; y < height; y += side)
            for (int x = 0; x < width; x += side)
                chunks.append(packedRows(grey, form.bits, x, y, side, side));
        return tiffFile(fields, form.big, form.bigEndian, chunks, 324, 325);
    }
    const int rows = form.rowsPerStrip ? int(form.rowsPerStrip) : height;
    fields += {278, 4, {quint64(rows)}};
    // The last strip holds just the rows that remain: 10 rows in strips of 4 give 4, 4 and 2.
    for (int y = 0; y < height; y += rows)
        chunks.append(packedRows(grey, form.bits, 0, y, width, std::min(rows, height - y)));
    return tiffFile(fields, form.big, form.bigEndian, chunks);
}

// Applies the loss of bits and the tint that packedTiff puts into the file. form.orientation is
// not applied: the pixels are in stored order.
QImage packedTiffPixels(const QImage &picture, const TiffForm &form)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage pixels(grey.size(), QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            pixels.setPixel(x, y,
                            packedColour(packedLevel(grey.constScanLine(y)[x], form.bits), form));
    return pixels;
}

QByteArray tiffHeaderWithTwoWidths(quint32 first, quint32 second, quint32 height)
{
    // The strip's byte count follows from the second width, whatever the first one says.
    return tiffFile({{256, 4, {first}},
                     {256, 4, {second}},
                     {257, 4, {height}},
                     {258, 3, {8}},
                     {259, 3, {1}},
                     {262, 3, {1}},
                     {277, 3, {1}},
                     {278, 4, {height}},
                     {273, 4, {0}},
                     {279, 4, {quint64(second) * height}}},
                    false, false);
}

QByteArray manySampleTiff(quint32 width, quint32 height)
{
    // tiffFile adds the strip's offset and its real size of 64 bytes, so the sizes claimed here
    // are far from what the strip holds. Field 338 has one value for each sample beyond the three
    // colours.
    return tiffFile({{256, 4, {width}},
                     {257, 4, {height}},
                     {258, 3, {16, 16, 16, 16, 16}},
                     {259, 3, {8}},
                     {262, 3, {2}},
                     {277, 3, {5}},
                     {278, 4, {height}},
                     {338, 3, {0, 0}}},
                    false, false, {QByteArray(64, '\x40')});
}

QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray bytes("BM", 2);
    // File size and pixel offset are both 54, the 14 bytes of the file header and the 40 of the
    // next one, so no pixels follow. A negative height keeps its two's complement bits through the
    // cast.
    appendLittle(bytes, 54, 4);
    appendLittle(bytes, 0, 4);
    appendLittle(bytes, 54, 4);
    appendLittle(bytes, 40, 4);
    appendLittle(bytes, quint32(width), 4);
    appendLittle(bytes, quint32(height), 4);
    appendLittle(bytes, 1, 2);
    appendLittle(bytes, 24, 2);
    return bytes + QByteArray(24, '\0');
}

QByteArray webpHeader(quint32 width, quint32 height, bool animated)
{
    QByteArray bytes("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WEBP, 8 for the chunk's header and 10 for
    // its payload make 22.
    appendLittle(bytes, 4 + 8 + 10, 4);
    bytes.append("WEBPVP8X", 8);
    appendLittle(bytes, 10, 4);
    appendLittle(bytes, animated ? 0x02 : 0, 4); // flags
    // Sizes are stored less one in 3 bytes, which is how 2^24 fits, as FF FF FF. They have to be
    // at least 1, since 0 would wrap to that same value.
    appendLittle(bytes, width - 1, 3);
    appendLittle(bytes, height - 1, 3);
    return bytes;
}

QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray exif("Exif\0\0MM\0*", 10);
    // Offsets count from the MM, not from the Exif marker before it, so 8 is the byte after this
    // field.
    appendBig(exif, 8, 4);           // the first directory
    appendBig(exif, 1, 2);           // of one entry:
    appendBig(exif, 0x0112, 2);      // Orientation,
    appendBig(exif, 3, 2);           // a SHORT,
    appendBig(exif, 1, 4);           // one of it,
    appendBig(exif, orientation, 2); // left-justified in the value field
    appendBig(exif, 0, 2);
    appendBig(exif, 0, 4); // no next directory
    QByteArray segment("\xFF\xE1", 2);
    // The segment length includes its own two bytes but not the marker: 32 + 2 = 34.
    appendBig(segment, quint32(exif.size() + 2), 2);
    // The block goes straight after the two-byte start marker, ahead of the other segments, so
    // `jpeg` has to begin with that marker.
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Replaces a file already there, and gives false when it cannot be opened or takes fewer bytes
    // than given. Empty `bytes` make an empty file and count as success.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
