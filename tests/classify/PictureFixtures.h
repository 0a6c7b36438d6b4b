#pragma once
// Small pictures made on the spot: a synthetic print, encodings of it, and bare headers
// that claim a size the file does not hold.

#include <QByteArray>
#include <QImage>
#include <QString>

// A grey whorl-like pattern of concentric ridges, nine pixels apart as at 500 ppi.
QImage syntheticPrint(int size = 400);

// `format`: "PNG", "JPG" or "BMP" (Qt's writers), or "TIFF" (written here, uncompressed
// grey, since Qt has no TIFF writer of its own).
QByteArray encoded(const QImage &picture, const char *format);

// A grey TIFF whose one strip is deflated as a stored block per row; the block of
// `damagedRow`, when given, has lengths that do not match, so that inflating stops there.
QByteArray deflatedTiff(const QImage &picture, int damagedRow = -1, bool bigTiff = false);

// TIFFs of a few bits a pixel, most of which OpenCV does not read, classic or BigTIFF.
struct TiffForm {
    int bits = 4;        // a pixel: 1, 2, 4 or 8 (or 3, which libtiff does not take)
    bool palette = true; // of `tint`, from black up; else grey from black
    QRgb tint = qRgb(255, 255, 255);
    bool big = false; // BigTIFF
    bool bigEndian = false;
    quint32 rowsPerStrip = 0; // 0: one strip
    quint32 tileSide = 0;     // tiles of this side instead (a multiple of 16)
    quint16 orientation = 1;  // as Exif numbers it
};
// `picture` in grey, each pixel the top `form.bits` bits of its grey, uncompressed.
QByteArray packedTiff(const QImage &picture, const TiffForm &form);
// What that TIFF holds, which a reader gives back.
QImage packedTiffPixels(const QImage &picture, const TiffForm &form);

// Headers alone, claiming width × height.
QByteArray pngHeader(quint32 width, quint32 height);
QByteArray jpegHeader(quint16 width, quint16 height);
QByteArray tiffHeader(quint32 width, quint32 height, quint32 tileSide = 0, // tiled with it
                      bool bigTiff = false);
QByteArray bmpHeader(qint32 width, qint32 height);
// A TIFF header that gives its width twice, `first` and then `second`.
QByteArray tiffHeaderWithTwoWidths(quint32 first, quint32 second, quint32 height);
// A TIFF of 16-bit RGB with two extra samples, which OpenCV does not read, in one deflated
// strip of every row, 10 bytes a pixel, of which the file holds a few bytes.
QByteArray manySampleTiff(quint32 width, quint32 height);
// Extended (VP8X), up to 2^24 each, saying it holds an animation when `animated`.
QByteArray webpHeader(quint32 width, quint32 height, bool animated = false);

// `jpeg` with an Exif block saying the picture is to be turned by `orientation` (1 to 8).
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);

bool writeFile(const QString &path, const QByteArray &bytes);
