#include "PictureDecoders.h"

#include "ExifOrientation.h"
#include "Messages.h"
#include "PictureLimits.h"
#include "UnreadablePicture.h"

#include <opencv2/imgproc.hpp>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <new>
#include <string>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace classify {

namespace {

// libjpeg reports through these callbacks and expects error_exit not to return; it gets
// back here with longjmp. Only the two functions below call setjmp, and nothing with a
// destructor lives in their frames.
struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf escape{};
    char message[JMSG_LENGTH_MAX] = {};
    bool tooManyScans = false;
    Warnings *warnings = nullptr;

    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder() { jpeg_destroy_decompress(&info); }
};

Decoder &decoderOf(j_common_ptr info)
{
    return *static_cast<Decoder *>(info->client_data);
}

[[noreturn]] void stop(j_common_ptr info)
{
    Decoder &decoder = decoderOf(info);
    info->err->format_message(info, decoder.message);
    std::longjmp(decoder.escape, 1);
}

// libjpeg's warnings say the data is damaged and it went on with grey or guessed blocks:
// a print decoded that way is not the print. Only a few stray bytes between segments, an
// unknown JFIF version or an odd colour transform leave the pixels whole.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    const int code = info->err->msg_code;
    if (code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) {
        char text[JMSG_LENGTH_MAX];
        info->err->format_message(info, text);
        decoderOf(info).warnings->emplace_back(text);
        return;
    }
    stop(info);
}

void onProgress(j_common_ptr info)
{
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxJpegScans) {
        Decoder &decoder = decoderOf(info);
        decoder.tooManyScans = true;
        std::longjmp(decoder.escape, 1);
    }
}

bool create(Decoder &decoder)
{
    if (setjmp(decoder.escape))
        return false;
    jpeg_create_decompress(&decoder.info);
    return true;
}

bool readHeader(Decoder &decoder, PictureBytes bytes)
{
    if (setjmp(decoder.escape))
        return false;
    jpeg_mem_src(&decoder.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&decoder.info, JPEG_APP0 + 1, 0xFFFF); // Exif
    jpeg_read_header(&decoder.info, TRUE);
    return true;
}

bool readPixels(Decoder &decoder, unsigned char *pixels, std::size_t step)
{
    if (setjmp(decoder.escape))
        return false;
    jpeg_start_decompress(&decoder.info);
    while (decoder.info.output_scanline < decoder.info.output_height) {
        JSAMPROW row = pixels + step * decoder.info.output_scanline;
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

// Adobe writes CMYK inverted; libjpeg hands it back as stored.
cv::Mat fromInvertedCmyk(const cv::Mat &cmyk, bool grey)
{
    cv::Mat bgr(cmyk.size(), CV_8UC3);
    for (int y = 0; y < cmyk.rows; ++y) {
        const auto *in = cmyk.ptr<cv::Vec4b>(y);
        auto *out = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < cmyk.cols; ++x) {
            const int k = in[x][3];
            out[x] = cv::Vec3b(cv::saturate_cast<uchar>(in[x][2] * k / 255),
                               cv::saturate_cast<uchar>(in[x][1] * k / 255),
                               cv::saturate_cast<uchar>(in[x][0] * k / 255));
        }
    }
    if (!grey)
        return bgr;
    cv::Mat result;
    cv::cvtColor(bgr, result, cv::COLOR_BGR2GRAY);
    return result;
}

[[noreturn]] void refuse(const Decoder &decoder)
{
    if (decoder.tooManyScans)
        throw UnreadablePicture(UnreadablePicture::Kind::TooCostly,
                                tr("the JPEG has more than {1} scans: built to keep the decoder "
                                   "busy, or damaged",
                                   {std::to_string(MaxJpegScans)}));
    const int code = decoder.errors.msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw UnreadablePicture(UnreadablePicture::Kind::TooCostly,
                                tr("the JPEG needs more than {1} MiB to decode",
                                   {std::to_string(MaxDecoderMemory >> 20)}));
    throwDamaged(decoder.message);
}

} // namespace

cv::Mat decodeJpeg(PictureBytes bytes, bool grey, Warnings &warnings)
{
    Decoder decoder;
    decoder.warnings = &warnings;
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = stop;
    decoder.errors.emit_message = onMessage;
    decoder.info.client_data = &decoder;
    if (!create(decoder))
        throw std::bad_alloc(); // the only way creating fails
    decoder.info.mem->max_memory_to_use = long(MaxDecoderMemory);
    decoder.progress.progress_monitor = onProgress;
    decoder.info.progress = &decoder.progress;

    if (!readHeader(decoder, bytes))
        refuse(decoder);
    checkPixelCount(decoder.info.image_width, decoder.info.image_height);
    const J_COLOR_SPACE stored = decoder.info.jpeg_color_space;
    const bool cmyk = stored == JCS_CMYK || stored == JCS_YCCK;
    int type = CV_8UC3;
    if (cmyk) {
        decoder.info.out_color_space = JCS_CMYK;
        type = CV_8UC4;
    } else if (grey || decoder.info.num_components == 1) {
        decoder.info.out_color_space = JCS_GRAYSCALE;
        type = CV_8UC1;
    } else {
        decoder.info.out_color_space = JCS_EXT_BGR;
    }
    cv::Mat picture(int(decoder.info.image_height), int(decoder.info.image_width), type);
    // Read before the pixels: finishing the decompression frees the saved markers.
    int orientation = 1;
    for (jpeg_saved_marker_ptr marker = decoder.info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && orientation == 1)
            orientation = exifOrientation({marker->data, marker->data_length});
    }
    if (!readPixels(decoder, picture.data, picture.step))
        refuse(decoder);
    return upright(cmyk ? fromInvertedCmyk(picture, grey) : picture, orientation);
}

} // namespace classify
