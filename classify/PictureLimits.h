#pragma once
// How much one picture may cost. A file can claim any size in a few bytes, so the size is
// checked before decoding, and the decoders get budgets of their own.

#include <cstddef>
#include <cstdint>

namespace classify {

// Pictures with more pixels than this are refused unread.
inline constexpr std::uint64_t MaxPixels = 100'000'000;

// OpenCV's readers (TIFF, BMP, WebP) take no side longer than this, however few the pixels.
inline constexpr std::uint64_t MaxSide = std::uint64_t(1) << 20;

// Working memory a decoder may take beyond the decoded picture: room for a progressive
// colour JPEG's coefficients at MaxPixels.
inline constexpr std::size_t MaxDecoderMemory = std::size_t(768) << 20;

// Real progressive JPEGs have about ten scans; each scan costs a pass over the whole picture.
inline constexpr int MaxJpegScans = 100;

// Throws UnreadablePicture when width × height is zero or more than MaxPixels, or a side is
// longer than MaxSide.
void checkPixelCount(std::uint64_t width, std::uint64_t height);

// An UnreadablePicture for a file that does not decode, with the decoder's own words.
[[noreturn]] void throwDamaged(const char *decoderMessage);

} // namespace classify
