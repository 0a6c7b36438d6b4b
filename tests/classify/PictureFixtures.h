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
QByteArray deflatedTiff(const QImage &picture, int damagedRow = -1);

// Headers alone, claiming width × height.
QByteArray pngHeader(quint32 width, quint32 height);
QByteArray jpegHeader(quint16 width, quint16 height);
QByteArray tiffHeader(quint32 width, quint32 height, quint32 tileSide = 0); // tiled with it
QByteArray bmpHeader(qint32 width, qint32 height);
QByteArray webpHeader(quint32 width, quint32 height); // extended (VP8X), up to 2^24 each

// `jpeg` with an Exif block saying the picture is to be turned by `orientation` (1 to 8).
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);

bool writeFile(const QString &path, const QByteArray &bytes);
