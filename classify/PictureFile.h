#pragma once
// Reading one picture file into a grey image. The bytes are read here and decoded from
// memory, so a file name of any bytes (spaces, Chinese) works, and the size in the header
// is checked before decoding.

#include <opencv2/core.hpp>

#include <string>

namespace classify {

// Pictures with more pixels than this are refused unread.
inline constexpr std::uint64_t MaxPixels = 100'000'000;

// CV_8UC1. Throws UnreadablePicture with the reason.
cv::Mat loadGreyPicture(const std::string &path);

} // namespace classify
