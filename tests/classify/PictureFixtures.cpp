#include "PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <cmath>

namespace {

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

// Little-endian TIFF, one strip of 8-bit grey, uncompressed (1) or deflated (8); `strip`
// may be empty for a bare header. With `tileSide`, the strip is one square tile instead.
QByteArray tiff(quint32 width, quint32 height, const QByteArray &strip, quint16 compression = 1,
                quint32 tileSide = 0)
{
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    const quint32 count = tileSide ? 10 : 9;
    const quint32 dataOffset = 8 + 2 + count * 12 + 4;
    const quint32 stripBytes = strip.isEmpty() ? width * height : quint32(strip.size());
    QList<Entry> entries = {
        {256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, compression}, {262, 3, 1},
    };
    if (tileSide)
        entries += {{277, 3, 1},
                    {322, 4, tileSide},
                    {323, 4, tileSide},
                    {324, 4, dataOffset},
                    {325, 4, stripBytes}};
    else
        entries += {{273, 4, dataOffset}, {277, 3, 1}, {278, 4, height}, {279, 4, stripBytes}};
    QByteArray bytes("II*\0", 4);
    appendLittle(bytes, 8, 4);
    appendLittle(bytes, count, 2);
    for (const Entry &entry : entries) {
        appendLittle(bytes, entry.tag, 2);
        appendLittle(bytes, entry.type, 2);
        appendLittle(bytes, 1, 4);
        appendLittle(bytes, entry.value, 4);
    }
    appendLittle(bytes, 0, 4); // no next directory
    return bytes + strip;
}

QByteArray greyRows(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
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
    appendBig(bytes, height, 2);
    appendBig(bytes, width, 2);
    bytes.append("\x01\x01\x11\x00", 4); // one component
    return bytes;
}

QByteArray tiffHeader(quint32 width, quint32 height, quint32 tileSide)
{
    return tiff(width, height, {}, 1, tileSide);
}

QByteArray deflatedTiff(const QImage &picture, int damagedRow)
{
    // zlib's header, a stored block per row, and the Adler-32 of the pixels.
    const QByteArray pixels = greyRows(picture);
    const int width = picture.width();
    QByteArray stream("\x78\x01", 2);
    quint32 a = 1, b = 0;
    for (int y = 0; y < picture.height(); ++y) {
        stream.append(char(y + 1 == picture.height() ? 1 : 0));
        appendLittle(stream, quint32(width), 2);
        appendLittle(stream, y == damagedRow ? quint32(width) : ~quint32(width), 2);
        stream.append(pixels.mid(y * width, width));
    }
    for (const char byte : pixels) {
        a = (a + quint8(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBig(stream, (b << 16) | a, 4);
    return tiff(quint32(width), quint32(picture.height()), stream, 8);
}

QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray bytes("BM", 2);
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

QByteArray webpHeader(quint32 width, quint32 height)
{
    QByteArray bytes("RIFF", 4);
    appendLittle(bytes, 4 + 8 + 10, 4);
    bytes.append("WEBPVP8X", 8);
    appendLittle(bytes, 10, 4);
    appendLittle(bytes, 0, 4); // no flags
    appendLittle(bytes, width - 1, 3);
    appendLittle(bytes, height - 1, 3);
    return bytes;
}

QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray exif("Exif\0\0MM\0*", 10);
    appendBig(exif, 8, 4);           // the first directory
    appendBig(exif, 1, 2);           // of one entry:
    appendBig(exif, 0x0112, 2);      // Orientation,
    appendBig(exif, 3, 2);           // a SHORT,
    appendBig(exif, 1, 4);           // one of it,
    appendBig(exif, orientation, 2); // left-justified in the value field
    appendBig(exif, 0, 2);
    appendBig(exif, 0, 4); // no next directory
    QByteArray segment("\xFF\xE1", 2);
    appendBig(segment, quint32(exif.size() + 2), 2);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
