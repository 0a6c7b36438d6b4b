/*
 * Turns a QImage into WebP, HEIC or progressive JPEG bytes held in memory, with no temporary file.
 * WebP and JPEG first reduce the picture to one grey channel through greyMat; HEIC goes through
 * heifPicture, which fills libheif planes for the encoder to compress. The HEIC and JPEG paths
 * drive C libraries, so contexts, images and buffers are released by hand once the result has been
 * copied out. When the HEVC encoder is not found, or encoding or writing fails, heic gives an
 * empty array.
 */
#include "CodecFixtures.h"

#include <libheif/heif.h>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

cv::Mat greyMat(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat mat(grey.height(), grey.width(), CV_8UC1);
    // Copied row by row because QImage pads its scan lines to a multiple of four bytes: a picture
    // 5 wide has lines of 8 bytes, while the matrix keeps 5.
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), mat.ptr(y));
    return mat;
}

// libheif may hand over the file in pieces, so each call adds to the QByteArray that heic() passes
// as userdata.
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

namespace {

// The picture as libheif takes it for encoding: RGB planes of `bits`, or one grey plane.
heif_image *heifPicture(const QImage &picture, const HeicForm &form)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    heif_image *image = nullptr;
    const heif_colorspace colourspace =
        form.grey ? heif_colorspace_monochrome : heif_colorspace_RGB;
    if (heif_image_create(rgba.width(), rgba.height(), colourspace,
                          form.grey ? heif_chroma_monochrome : heif_chroma_444, &image)
            .code != heif_error_Ok)
        return nullptr;
    std::vector<heif_channel> channels{heif_channel_Y};
    if (!form.grey)
        channels = {heif_channel_R, heif_channel_G, heif_channel_B};
    if (form.alpha)
        channels.push_back(heif_channel_Alpha);
    for (const heif_channel channel : channels) {
        heif_image_add_plane(image, channel, rgba.width(), rgba.height(), form.bits);
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, channel, &stride);
        const int sample = channel == heif_channel_Alpha ? 3
                           : channel == heif_channel_G   ? 1
                           : channel == heif_channel_B   ? 2
                                                         : 0;
        for (int y = 0; y < rgba.height(); ++y) {
            const uchar *pixels = rgba.constScanLine(y);
            for (int x = 0; x < rgba.width(); ++x) {
                const int value = channel == heif_channel_Y
                                      ? qGray(pixels[4 * x], pixels[4 * x + 1], pixels[4 * x + 2])
                                      : pixels[4 * x + sample];
                // Past 8 bits a sample takes two bytes, while the stride still counts bytes, so
                // the row is found before the cast. Repeating the top two bits at the bottom keeps
                // the ends of the range: 0 stays 0, 255 becomes 1020 | 3 = 1023, and 128 becomes
                // 512 | 2 = 514.
                if (form.bits == 8)
                    plane[y * stride + x] = uint8_t(value);
                else
                    reinterpret_cast<uint16_t *>(plane + y * stride)[x] =
                        uint16_t(value << 2 | value >> 6);
            }
        }
    }
    if (form.profile) {
        heif_color_profile_nclx *nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_matrix_coefficients(nclx, uint16_t(form.matrix));
        heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(form.primaries));
        nclx->full_range_flag = form.fullRange;
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    return image;
}

// The colr box's profile says full range (its flag is the top bit after the three numbers).
void boxSaysFullRange(QByteArray &bytes)
{
    // The flag byte lies 14 bytes on: 4 for the box type, 4 for nclx and three numbers of 2 bytes.
    // Without such a box, or with empty bytes, nothing changes.
    const qsizetype colr = bytes.indexOf("colrnclx");
    if (colr >= 0)
        bytes[colr + 14] = char(bytes[colr + 14] | 0x80);
}

} // namespace

QByteArray heic(const QImage &picture, const HeicForm &form)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    heif_encoding_options *options = heif_encoding_options_alloc();
    // The option leaves the colr box out, hence the negation.
    options->macOS_compatibility_workaround_no_nclx_profile = !form.colourBox;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        (image = heifPicture(picture, form)) != nullptr) {
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoder_set_parameter_string(encoder, "chroma", form.chroma);
        heif_writer writer{1, appendBytes};
        if (heif_context_encode_image(context, image, encoder, options, nullptr).code !=
                heif_error_Ok ||
            heif_context_write(context, &writer, &bytes).code != heif_error_Ok)
            bytes.clear();
    }
    if (form.boxSaysFullRange)
        boxSaysFullRange(bytes);
    heif_encoding_options_free(options);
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
    // An entry gives the number of components, their indices, the first and last coefficient, and
    // the bit positions before and after the scan. The pair 0, 1 sends values without their lowest
    // bit; the pair 1, 0 further down adds that bit, so it has to follow.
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
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(grey.cols);
    info.image_height = JDIMENSION(grey.rows);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (everyCoefficientAlone) {
        // libjpeg keeps this pointer rather than copying the scans, so `script` has to live until
        // compression finishes.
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
    // Buffer and size are final once jpeg_finish_compress has run. Destroying the compressor
    // leaves the buffer to the caller, so it is copied here and then freed.
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}
