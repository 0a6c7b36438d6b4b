/*
 * Decodes PNG bytes with libpng's simplified API straight into the memory of a 32-bit QImage, with
 * readPng() feeding a whole file or resource through the same path.
 */
#include "PngDecoder.h"

#include <QFile>
#include <QSysInfo>

#include <png.h>

QImage decodePng(QByteArrayView data)
{
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&header, data.data(), size_t(data.size())))
        return {};
    // QImage::Format_ARGB32 holds each pixel as one native 0xAARRGGBB word.
    header.format =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32);
    if (image.isNull() || !png_image_finish_read(&header, nullptr, image.bits(),
                                                 png_int_32(image.bytesPerLine()), nullptr)) {
        // The reading state from the begin call is still held when the image could not be
        // allocated, so it is released here.
        png_image_free(&header);
        return {};
    }
    return image;
}

QImage readPng(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodePng(file.readAll());
}
