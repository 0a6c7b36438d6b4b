#pragma once
// The grey of a decoded HEVC picture, made straight from its Y, Cb and Cr planes a row at a
// time: the very grey that cvtColor makes of the 8-bit RGB picture libheif 1.15 would convert
// it to, without that RGB picture (three times the grey's size, twice that with deeper
// samples on the way) ever being held. libheif takes each pixel's chroma from the sample that
// covers it, converts with the matrix and range of the picture's colour profile (ITU-T H.273
// numbers) at the samples' depth, and then drops the bits below the top eight.

#include <cstdint>

namespace classify {

struct YCbCrPlanes {
    int width;
    int height;
    int bits;      // of every sample: 8, or more in 16-bit words
    const void *y; // rows `yStride` bytes apart
    int yStride;
    const void *cb; // rows `chromaStride` bytes apart
    const void *cr;
    int chromaStride;
    int chromaShiftX; // 1 where chroma is halved across (4:2:0, 4:2:2)
    int chromaShiftY; // 1 where it is halved down (4:2:0)
};

struct ColourMatrix {
    int matrix;
    int primaries;
    bool fullRange;
};

// False, and nothing written, for the matrices libheif derives from the primaries (12 and
// 13), which this does not follow; otherwise `grey` (width × height, rows `greyStride`
// bytes apart) holds the picture's grey, at the planes' depth: in its top eight bits, in
// 16-bit words where the planes' samples are deeper than 8 bits.
bool greyFromYCbCr(const YCbCrPlanes &planes, const ColourMatrix &colour, void *grey,
                   int greyStride);

} // namespace classify
