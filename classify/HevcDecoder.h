#pragma once
// libheif's HEVC decoding, done by libde265 for the classifier's own libheif contexts. Both
// decoders here run libde265 on the calling thread, as the classifier runs on one core
// (libheif's own plugin starts a thread for libde265's filters, which also make a whole
// second copy of the picture on the way).
//
// The colour decoder gives libheif the YCbCr picture and the stream's colour profile just as
// libheif's own plugin does. The grey decoder gives it the picture already grey: the grey
// that cvtColor makes of libheif's RGB of it (YCbCrGrey.h), so that neither libheif's copy of
// the YCbCr picture nor its RGB picture is made; libheif then only turns and crops it.

#include <libheif/heif.h>

namespace classify {

// For heif_register_decoder: ranked above libheif's own decoder, so that it decodes every
// HEVC picture of the context that the grey decoder is not asked for, a grid's tiles too.
const heif_decoder_plugin &hevcDecoder();

// For heif_register_decoder, used where heif_decoding_options::decoder_id names it. libheif
// passes that name on to the picture asked for alone, when it is coded as one HEVC picture;
// a grid's tiles, a derived picture's source and an alpha plane go to hevcDecoder(). The grey
// is in the top 8 bits of the picture's own depth, which libheif holds a picture to; where
// libheif derives the colours from the primaries, the picture comes out in colour.
const heif_decoder_plugin &greyHevcDecoder();
inline constexpr char GreyHevcDecoderId[] = "tessaryn-libde265-grey";

// libheif converts a picture by the colour profile its file gives it, if any, over the one
// in its stream, and gives a decoder only the stream. While one of these lives, the grey
// decoder on this thread converts by `profile` (none: the stream's).
class FileColourProfile {
public:
    explicit FileColourProfile(const heif_color_profile_nclx *profile);
    ~FileColourProfile();
    FileColourProfile(const FileColourProfile &) = delete;
    FileColourProfile &operator=(const FileColourProfile &) = delete;

private:
    const heif_color_profile_nclx *m_outer;
};

} // namespace classify
