#include "PictureDecoders.h"

#include "ExifOrientation.h"
#include "Messages.h"
#include "PictureLimits.h"
#include "UnreadablePicture.h"

#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace classify {

namespace {

// The file's bytes as libtiff reads them: in place, never copied or written to.
struct MemoryFile {
    PictureBytes bytes;
    std::uint64_t at = 0;
    std::string error; // libtiff's first
};

MemoryFile &fileOf(thandle_t handle)
{
    return *static_cast<MemoryFile *>(handle);
}

tmsize_t readBytes(thandle_t handle, void *buffer, tmsize_t size)
{
    MemoryFile &file = fileOf(handle);
    if (size < 0)
        return -1;
    const std::uint64_t left = file.at < file.bytes.size() ? file.bytes.size() - file.at : 0;
    const std::uint64_t count = std::min<std::uint64_t>(left, std::uint64_t(size));
    if (count > 0)
        std::memcpy(buffer, file.bytes.data() + file.at, std::size_t(count));
    file.at += count;
    return tmsize_t(count);
}

tmsize_t writeBytes(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t seek(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile &file = fileOf(handle);
    const auto from = whence == SEEK_CUR   ? std::int64_t(file.at)
                      : whence == SEEK_END ? std::int64_t(file.bytes.size())
                                           : std::int64_t(0);
    // Compared before it is added, so that no offset can wrap the sum.
    const auto forward = std::int64_t(offset);
    if (forward < 0 ? -(forward + 1) >= from : forward > INT64_MAX - from)
        return toff_t(-1);
    file.at = std::uint64_t(from + forward);
    return file.at;
}

int closeFile(thandle_t)
{
    return 0;
}

toff_t fileSize(thandle_t handle)
{
    return fileOf(handle).bytes.size();
}

// Mapped, libtiff reads strips and tiles from the bytes themselves instead of a copy.
int mapFile(thandle_t handle, void **base, toff_t *size)
{
    const MemoryFile &file = fileOf(handle);
    *base = const_cast<unsigned char *>(file.bytes.data());
    *size = file.bytes.size();
    return 1;
}

void unmapFile(thandle_t, void *, toff_t) {}

// Kept for the reason; returning 1 keeps it from libtiff's global handlers, which print.
int onError(TIFF *, void *handle, const char *module, const char *format, va_list arguments)
{
    MemoryFile &file = fileOf(handle);
    if (file.error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        file.error = module && *module ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;
}

// libtiff's warnings are about tags it does not know or quietly repairs; OpenCV's path
// does not pass them on either.
int onWarning(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

struct Closer {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
struct OptionsFreer {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

class RgbaImage {
public:
    RgbaImage() = default;
    ~RgbaImage()
    {
        if (m_begun)
            TIFFRGBAImageEnd(&m_image);
    }
    RgbaImage(const RgbaImage &) = delete;
    RgbaImage &operator=(const RgbaImage &) = delete;

    bool begin(TIFF *tiff, char (&why)[1024])
    {
        m_begun = TIFFRGBAImageBegin(&m_image, tiff, 1, why) != 0;
        return m_begun;
    }
    TIFFRGBAImage &operator*() { return m_image; }
    TIFFRGBAImage *operator->() { return &m_image; }

private:
    TIFFRGBAImage m_image{};
    bool m_begun = false;
};

[[noreturn]] void refuse(const MemoryFile &file, const char *why)
{
    if (!file.error.empty())
        throwDamaged(file.error.c_str());
    if (why && *why)
        throw UnreadablePicture(UnreadablePicture::Kind::UnknownFormat,
                                tr("a TIFF of a kind that cannot be read ({1})", {why}));
    throwDamaged("libtiff");
}

// The rows that one read decodes once: a strip's, or a row of tiles.
std::uint32_t bandHeight(TIFF *tiff, std::uint32_t height)
{
    std::uint32_t rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<std::uint32_t>(rows, 1, height);
}

// One band of libtiff's packed ABGR into the result's rows.
void putBand(const std::uint32_t *band, cv::Mat rows, bool greyFile)
{
    if (rows.type() == CV_8UC3) {
        for (int y = 0; y < rows.rows; ++y) {
            const std::uint32_t *in = band + std::size_t(y) * std::size_t(rows.cols);
            auto *out = rows.ptr<cv::Vec3b>(y);
            for (int x = 0; x < rows.cols; ++x)
                out[x] = cv::Vec3b(TIFFGetB(in[x]), TIFFGetG(in[x]), TIFFGetR(in[x]));
        }
        return;
    }
    if (greyFile) {
        for (int y = 0; y < rows.rows; ++y) {
            const std::uint32_t *in = band + std::size_t(y) * std::size_t(rows.cols);
            auto *out = rows.ptr<uchar>(y);
            for (int x = 0; x < rows.cols; ++x)
                out[x] = uchar(TIFFGetR(in[x]));
        }
        return;
    }
    // Colour asked for in grey: weighed as the other decoders' colour is.
    cv::Mat bgr(rows.size(), CV_8UC3);
    putBand(band, bgr, false);
    cv::cvtColor(bgr, rows, cv::COLOR_BGR2GRAY);
}

// A file of a few bytes can claim a strip of the whole picture in many samples: what libtiff
// holds of one strip or tile (of each plane, when the planes lie apart), and the band it is
// turned into, must fit the decoders' budget.
void checkWorkingMemory(TIFF *tiff, std::uint64_t bandBytes)
{
    std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const std::uint64_t chunk = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? std::min<int>(samples, 4) : 1;
    if (chunk * planes + bandBytes > MaxDecoderMemory)
        throw UnreadablePicture(UnreadablePicture::Kind::TooCostly,
                                tr("the TIFF needs more than {1} MiB to decode",
                                   {std::to_string(MaxDecoderMemory >> 20)}));
}

} // namespace

cv::Mat decodeTiff(PictureBytes bytes, bool grey, Warnings &)
{
    MemoryFile file{bytes, 0, {}};
    const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(MaxDecoderMemory));
    const std::unique_ptr<TIFF, Closer> tiff(
        TIFFClientOpenExt("picture", "r", &file, readBytes, writeBytes, seek, closeFile, fileSize,
                          mapFile, unmapFile, options.get()));
    if (!tiff)
        refuse(file, nullptr);
    char why[1024] = {};
    RgbaImage image;
    if (!TIFFRGBAImageOK(tiff.get(), why) || !image.begin(tiff.get(), why))
        refuse(file, why);
    const std::uint32_t width = image->width;
    const std::uint32_t height = image->height;
    checkPixelCount(width, height);
    // Read as stored, top row first, and turned as a whole at the end: libtiff would flip
    // each band on its own, and turns no picture by a quarter.
    const int orientation = image->orientation;
    image->req_orientation = image->orientation;

    const bool greyFile = image->photometric == PHOTOMETRIC_MINISBLACK ||
                          image->photometric == PHOTOMETRIC_MINISWHITE;
    const std::uint32_t bandRows = bandHeight(tiff.get(), height);
    checkWorkingMemory(tiff.get(), std::uint64_t(width) * bandRows * sizeof(std::uint32_t));
    cv::Mat picture(int(height), int(width), grey || greyFile ? CV_8UC1 : CV_8UC3);
    std::vector<std::uint32_t> band(std::size_t(width) * bandRows);
    for (std::uint32_t row = 0; row < height; row += bandRows) {
        const std::uint32_t rows = std::min(bandRows, height - row);
        image->row_offset = int(row);
        image->col_offset = 0;
        if (!TIFFRGBAImageGet(&*image, band.data(), width, rows) || !file.error.empty())
            refuse(file, nullptr);
        putBand(band.data(), picture.rowRange(int(row), int(row + rows)), greyFile);
    }
    band = {};
    return upright(picture, orientation);
}

} // namespace classify
