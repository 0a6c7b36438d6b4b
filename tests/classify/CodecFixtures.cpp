/*
 * Encodes a picture in memory with OpenCV, libheif or libjpeg and returns the file's bytes. The
 * WebP and JPEG paths first reduce it to a packed grey matrix, while the HEIC path hands over RGB
 * rows. Whatever a library allocates is released before the bytes are returned.
 */
#include "CodecFixtures.h"

#include <libheif/heif.h>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

// Copies row by row because QImage pads each line to a multiple of four bytes and the matrix does
// not: a width of 398 takes 400 bytes there and 398 here.
cv::Mat greyMat(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat mat(grey.height(), grey.width(), CV_8UC1);
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), mat.ptr(y));
    return mat;
}

// libheif passes back the pointer given to heif_context_write(), here the result array. Appending
// keeps the bytes right however many calls deliver them.
heif_error appendBytes(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

QByteArray webp(const QImage &picture)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".webp", greyMat(picture), bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray heic(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    QByteArray bytes;
    // The image is created only once an encoder is found. Whichever step fails, the pointers not
    // reached stay null, which the releases below rely on, and the result stays empty.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image)
                .code == heif_error_Ok) {
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Steps through the plane by libheif's stride, which may exceed the 3 * width bytes that
        // hold pixels.
        for (int y = 0; y < rgb.height(); ++y)
            std::copy_n(rgb.constScanLine(y), 3 * rgb.width(), plane + y * stride);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_writer writer{1, appendBytes};
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code !=
                heif_error_Ok ||
            heif_context_write(context, &writer, &bytes).code != heif_error_Ok)
            bytes.clear();
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

QByteArray progressiveJpeg(const QImage &picture, bool everyCoefficientAlone)
{
    // DC in two halves, then AC coefficient k alone: first its high bits, later its last.
    std::vector<jpeg_scan_info> script;
    // The last two numbers are the successive approximation bits, high then low: 0, 1 sends
    // everything but the lowest bit, and 1, 0 later adds that bit. With 1 + 63 scans for each half
    // the script has 128.
    script.push_back({1, {0}, 0, 0, 0, 1});
    for (int k = 1; k <= 63; ++k)
        script.push_back({1, {0}, k, k, 0, 1});
    script.push_back({1, {0}, 0, 0, 1, 0});
    for (int k = 1; k <= 63; ++k)
        script.push_back({1, {0}, k, k, 1, 0});

    const cv::Mat grey = greyMat(picture);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself. Destroying the compressor does not free
    // it, hence the std::free() after the copy.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(grey.cols);
    info.image_height = JDIMENSION(grey.rows);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (everyCoefficientAlone) {
        // Set after jpeg_set_defaults(), which clears any script. libjpeg keeps only the pointer,
        // so the vector must outlive jpeg_finish_compress().
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    } else {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < grey.rows; ++y) {
        JSAMPROW row = const_cast<unsigned char *>(grey.ptr(y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}
