/*
 * Turns JPEG bytes into an RGB image and routes libjpeg's C-style failures into a C++ exception.
 * decodeJpeg() owns the decompressor: it installs the two error callbacks, creates the struct,
 * lets decodeInto() do the decoding, destroys the struct and only then throws. A failure during
 * decoding fills the message and jumps back to decodeInto(), which returns false.
 */
#include "JpegDecoder.h"

#include "SysUtils.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg's default error manager ends the process; this one jumps back to decodeInto().
struct ErrorManager {
    // Must stay the first member: onError() casts libjpeg's pointer to this base back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->resume, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // libjpeg passes -1 for a warning and zero or more for trace messages, which are dropped here.
    if (level < 0)
        onError(info);
}

// Holds no C++ object with a destructor, so the jump out of libjpeg skips nothing.
bool decodeInto(jpeg_decompress_struct &info, ErrorManager &errors, QByteArrayView data,
                QImage &image)
{
    if (setjmp(errors.resume))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "picture too large");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_create_decompress(&info);

    QImage image;
    const bool decoded = !data.isEmpty() && decodeInto(info, errors, data, image);
    // Runs after success and failure alike, so the decompressor's memory is released before the
    // throw.
    jpeg_destroy_decompress(&info);
    if (!decoded)
        throw Exception(QStringLiteral("图片无法解码：%1")
                            .arg(data.isEmpty() ? QStringLiteral("empty picture")
                                                : QString::fromLocal8Bit(errors.message)));
    return image;
}
