#include "HevcDecoder.h"

#include "HevcPicture.h"

#include <libde265/de265.h>
#include <libheif/heif_plugin.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace classify {

namespace {

thread_local const heif_color_profile_nclx *t_fileProfile = nullptr;

constexpr heif_error Success{heif_error_Ok, heif_suberror_Unspecified, "Success"};

struct Decoder {
    de265_decoder_context *context = nullptr;
    bool grey = false;
    std::optional<heif_color_profile_nclx> fileProfile; // for the grey
};

const char *pluginName()
{
    return "libde265 HEVC decoder, on the calling thread";
}

int supportsFormat(heif_compression_format format)
{
    constexpr int AboveLibheifsOwn = 200; // libheif's libde265 plugin ranks 100
    return format == heif_compression_HEVC ? AboveLibheifsOwn : 0;
}

int supportsFormatByName(heif_compression_format format)
{
    constexpr int BelowLibheifsOwn = 1; // never chosen but by name
    return format == heif_compression_HEVC ? BelowLibheifsOwn : 0;
}

heif_error newDecoder(void **out, bool grey)
{
    auto decoder = std::make_unique<Decoder>();
    decoder->context = de265_new_decoder(); // which starts libde265 for it
    if (decoder->context == nullptr)
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                "libde265 could not make a decoder"};
    decoder->grey = grey;
    if (grey && t_fileProfile != nullptr)
        decoder->fileProfile = *t_fileProfile;
    *out = decoder.release();
    return Success;
}

heif_error newColourDecoder(void **out)
{
    return newDecoder(out, false);
}

heif_error newGreyDecoder(void **out)
{
    return newDecoder(out, true);
}

void freeDecoder(void *raw)
{
    const std::unique_ptr<Decoder> decoder(static_cast<Decoder *>(raw));
    de265_free_decoder(decoder->context);
}

// The HEIF item's NAL units, each after its length in four bytes, read as libheif's plugin
// reads them.
heif_error pushData(void *raw, const void *data, size_t size)
{
    auto *decoder = static_cast<Decoder *>(raw);
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    constexpr heif_error CutShort{heif_error_Decoder_plugin_error, heif_suberror_End_of_data, ""};
    for (std::size_t at = 0; at < size;) {
        if (size - at < 4)
            return CutShort;
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 |
                                     std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        if (length > size - at)
            return CutShort;
        de265_push_NAL(decoder->context, bytes + at, int(length), 0, nullptr);
        at += length;
    }
    return Success;
}

// libde265 over the pushed data, as libheif's plugin runs it, each picture made into
// libheif's image as it comes: of several pictures, the last.
heif_error decodeImage(void *raw, heif_image **out)
{
    const auto &decoder = *static_cast<Decoder *>(raw);
    *out = nullptr;
    de265_flush_data(decoder.context);
    int more = 0;
    do {
        more = 0;
        if (de265_decode(decoder.context, &more) != DE265_OK)
            break; // with the pictures so far; with none, libheif reports the decoder's error
        const de265_image *image = de265_get_next_picture(decoder.context);
        if (image == nullptr)
            continue;
        if (*out != nullptr)
            heif_image_release(*out);
        *out = nullptr;
        const std::optional<Picture> picture = described(image);
        if (!picture)
            return {heif_error_Unsupported_feature, heif_suberror_Unsupported_color_conversion,
                    "Channels with different number of bits per pixel are not supported"};
        const heif_error error =
            decoder.grey
                ? greyPicture(*picture, decoder.fileProfile ? &*decoder.fileProfile : nullptr, out)
                : colourPicture(*picture, out);
        if (error.code != heif_error_Ok)
            return error;
        // libheif's plugin releases once more, which passes over the next picture waiting
        // to be given out; so does this, to end on the same picture.
        de265_release_next_picture(decoder.context);
    } while (more);
    return Success;
}

constexpr heif_decoder_plugin plugin(int (*supports)(heif_compression_format),
                                     heif_error (*newOne)(void **), const char *name)
{
    return {
        .plugin_api_version = 3,
        .get_plugin_name = pluginName,
        .init_plugin = nullptr, // libde265 starts itself with each decoder
        .deinit_plugin = nullptr,
        .does_support_format = supports,
        .new_decoder = newOne,
        .free_decoder = freeDecoder,
        .push_data = pushData,
        .decode_image = decodeImage,
        .set_strict_decoding = nullptr, // never asked for (streamProfile)
        .id_name = name,
    };
}

const heif_decoder_plugin ColourPlugin =
    plugin(supportsFormat, newColourDecoder, "tessaryn-libde265");
const heif_decoder_plugin GreyPlugin =
    plugin(supportsFormatByName, newGreyDecoder, GreyHevcDecoderId);

} // namespace

const heif_decoder_plugin &hevcDecoder()
{
    return ColourPlugin;
}

const heif_decoder_plugin &greyHevcDecoder()
{
    return GreyPlugin;
}

FileColourProfile::FileColourProfile(const heif_color_profile_nclx *profile)
    : m_outer(t_fileProfile)
{
    t_fileProfile = profile;
}

FileColourProfile::~FileColourProfile()
{
    t_fileProfile = m_outer;
}

} // namespace classify
