#include "PictureDecoders.h"

#include "HevcDecoder.h"
#include "PictureLimits.h"
#include "UnreadablePicture.h"

#include <libheif/heif.h>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace classify {

namespace {

// Makes a C release function usable as a unique_ptr deleter. T is const where libheif's release
// function takes a const pointer.
template <typename T, void (*Free)(T *)> struct Freer {
    void operator()(T *pointer) const { Free(pointer); }
};
using Context = std::unique_ptr<heif_context, Freer<heif_context, heif_context_free>>;
using Handle =
    std::unique_ptr<heif_image_handle, Freer<const heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Freer<const heif_image, heif_image_release>>;

void check(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        throwDamaged(error.message);
}

Handle primaryPicture(const Context &context)
{
    heif_image_handle *primary = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &primary));
    return Handle(primary);
}

// libheif reads the open file through this as it needs it: its boxes first, then only the
// coded data of what it decodes, so that the file is not held in memory beside the
// decoder's own copy of that data.
class FileReader {
public:
    explicit FileReader(int file)
        : m_file(file)
    {
        struct stat status {};
        if (::fstat(file, &status) != 0)
            throw UnreadablePicture::fromErrno(errno);
        m_size = status.st_size;
    }

    static const heif_reader Calls;

private:
    static FileReader &of(void *userdata) { return *static_cast<FileReader *>(userdata); }

    static std::int64_t position(void *userdata) { return of(userdata).m_position; }

    static int read(void *data, size_t size, void *userdata)
    {
        FileReader &reader = of(userdata);
        auto *into = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t got = ::pread(reader.m_file, into, size, reader.m_position);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return 1; // an error, or the file shrank since it was measured
            into += got;
            size -= std::size_t(got);
            reader.m_position += got;
        }
        return 0;
    }

    static int seek(std::int64_t position, void *userdata)
    {
        of(userdata).m_position = position;
        return 0;
    }

    static heif_reader_grow_status grownTo(std::int64_t size, void *userdata)
    {
        return size <= of(userdata).m_size ? heif_reader_grow_status_size_reached
                                           : heif_reader_grow_status_size_beyond_eof;
    }

    int m_file;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
};

const heif_reader FileReader::Calls{1, position, read, seek, grownTo};

using Profile = std::unique_ptr<heif_color_profile_nclx,
                                Freer<heif_color_profile_nclx, heif_nclx_color_profile_free>>;

// The colour profile the file gives the picture, if any.
Profile fileProfile(const heif_image_handle *handle)
{
    heif_color_profile_nclx *profile = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &profile).code != heif_error_Ok)
        return nullptr;
    return Profile(profile);
}

// The picture as libheif gives it: grey from the grey decoder (where libheif passes it the
// decoder's name), or else RGB planes of libheif's own conversion.
Image decoded(heif_image_handle *primary, bool grey)
{
    heif_image *made = nullptr;
    if (grey) {
        const Profile profile = fileProfile(primary);
        const FileColourProfile known(profile.get());
        std::unique_ptr<heif_decoding_options,
                        Freer<heif_decoding_options, heif_decoding_options_free>>
            options(heif_decoding_options_alloc());
        options->decoder_id = GreyHevcDecoderId;
        // Undefined: libheif leaves the grey decoder's grey as it is, and converts what it
        // gives in colour to RGB planes.
        check(heif_decode_image(primary, &made, heif_colorspace_undefined, heif_chroma_undefined,
                                options.get()));
    } else {
        // Planes, which libheif converts to first: interleaving them is its copy, spared here.
        check(heif_decode_image(primary, &made, heif_colorspace_RGB, heif_chroma_444, nullptr));
    }
    return Image(made);
}

struct Plane {
    const std::uint8_t *pixels;
    int stride;
    int bits;
};

Plane planeOf(const heif_image *image, heif_channel channel)
{
    Plane plane{};
    plane.pixels = heif_image_get_plane_readonly(image, channel, &plane.stride);
    plane.bits = heif_image_get_bits_per_pixel_range(image, channel);
    if (plane.pixels == nullptr || plane.bits < 8 || plane.bits > 16)
        throwDamaged("no pixels");
    return plane;
}

// Row `y` at 8 bits: as it is, or brought down as libheif brings deeper samples on its way
// to interleaved RGB, by dropping the lower bits (into `deeper`).
cv::Mat eightBitRow(const Plane &plane, int y, int width, cv::Mat &deeper)
{
    const std::uint8_t *row = plane.pixels + std::size_t(y) * std::size_t(plane.stride);
    if (plane.bits == 8)
        return cv::Mat(1, width, CV_8UC1, const_cast<std::uint8_t *>(row));
    const auto *samples = reinterpret_cast<const std::uint16_t *>(row);
    for (int x = 0; x < width; ++x)
        deeper.at<std::uint8_t>(x) = std::uint8_t(samples[x] >> (plane.bits - 8));
    return deeper;
}

cv::Mat picture(const heif_image *image, int width, int height, bool grey)
{
    if (heif_image_get_colorspace(image) == heif_colorspace_monochrome) { // the grey decoder's
        const Plane luma = planeOf(image, heif_channel_Y);
        cv::Mat picture(height, width, CV_8UC1);
        cv::Mat deeper(1, width, CV_8UC1);
        for (int y = 0; y < height; ++y)
            eightBitRow(luma, y, width, deeper).copyTo(picture.row(y));
        return picture;
    }
    // A row at a time, so that no interleaved copy of the whole picture is made beside the
    // planes; the greys are cvtColor's, as for every other format.
    const Plane planes[] = {planeOf(image, heif_channel_R), planeOf(image, heif_channel_G),
                            planeOf(image, heif_channel_B)};
    cv::Mat deeper[] = {cv::Mat(1, width, CV_8UC1), cv::Mat(1, width, CV_8UC1),
                        cv::Mat(1, width, CV_8UC1)};
    cv::Mat picture(height, width, grey ? CV_8UC1 : CV_8UC3);
    cv::Mat rgb(1, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const cv::Mat row[] = {eightBitRow(planes[0], y, width, deeper[0]),
                               eightBitRow(planes[1], y, width, deeper[1]),
                               eightBitRow(planes[2], y, width, deeper[2])};
        cv::merge(row, 3, rgb);
        cv::Mat into = picture.row(y);
        cv::cvtColor(rgb, into, grey ? cv::COLOR_RGB2GRAY : cv::COLOR_RGB2BGR);
    }
    return picture;
}

} // namespace

PictureSize heifSize(PictureBytes bytes)
{
    const Context context(heif_context_alloc());
    check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(),
                                                     nullptr));
    const Handle handle = primaryPicture(context);
    return {std::uint64_t(heif_image_handle_get_width(handle.get())),
            std::uint64_t(heif_image_handle_get_height(handle.get()))};
}

cv::Mat decodeHeif(int file, bool grey, Warnings &)
{
    const Context context(heif_context_alloc());
    // A phone's HEIC is a grid of tiles, which libheif would decode on threads of its own;
    // the classifier works on one core, as the window's side-by-side pictures expect.
    heif_context_set_max_decoding_threads(context.get(), 0);
    check(heif_register_decoder(context.get(), &hevcDecoder()));
    check(heif_register_decoder(context.get(), &greyHevcDecoder()));
    FileReader reader(file);
    check(heif_context_read_from_reader(context.get(), &FileReader::Calls, &reader, nullptr));
    const Handle handle = primaryPicture(context);
    heif_image_handle *const primary = handle.get();
    const int shownWidth = heif_image_handle_get_width(primary);
    const int shownHeight = heif_image_handle_get_height(primary);
    checkPixelCount(std::uint64_t(shownWidth), std::uint64_t(shownHeight));
    // The size above is the one shown, after the file's own crop; the decoder first makes
    // the whole picture as stored.
    checkPixelCount(std::uint64_t(heif_image_handle_get_ispe_width(primary)),
                    std::uint64_t(heif_image_handle_get_ispe_height(primary)));
    const Image made = decoded(primary, grey);
    const heif_channel first = heif_image_get_colorspace(made.get()) == heif_colorspace_monochrome
                                   ? heif_channel_Y
                                   : heif_channel_R;
    const int width = heif_image_get_width(made.get(), first);
    const int height = heif_image_get_height(made.get(), first);
    // libheif decodes the coded picture at the size its own stream gives, whatever the size
    // checked above says: a file that claims a small picture may hold a huge one.
    if (width != shownWidth || height != shownHeight) {
        const std::string said = "the coded picture is " + std::to_string(width) + "×" +
                                 std::to_string(height) + ", not the " +
                                 std::to_string(shownWidth) + "×" + std::to_string(shownHeight) +
                                 " its header gives";
        throwDamaged(said.c_str());
    }
    return picture(made.get(), width, height, grey);
}

} // namespace classify
