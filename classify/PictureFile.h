#pragma once
// Reading one picture file: PNG, JPEG, TIFF, BMP, WebP or HEIC. The file is opened here and
// its bytes decoded from memory (a HEIC's by libheif from the open file), so a file name of
// any bytes (spaces, Chinese) works, and the size in the header is checked before decoding
// (PictureLimits.h).

#include "PictureLimits.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace classify {

// Called with a picture's pixel count once its header has been read and its size accepted,
// before any pixel is decoded: a caller that bounds its memory may wait there for room, or
// throw to give the picture up.
using BeforeDecoding = std::function<void(std::uint64_t pixels)>;

// As the file holds it: CV_8UC3 (BGR) for a colour picture, CV_8UC1 for a grey one. Throws
// UnreadablePicture with the reason. The decoder's warnings about a picture it could still
// read are added to `warnings` when given. The programs read grey (below); this shows
// what each decoder makes of a file's colours.
cv::Mat loadPicture(const std::string &path, std::vector<std::string> *warnings = nullptr);

// For the analysis: always CV_8UC1. Throws UnreadablePicture with the reason. When `photo` is
// given, it says whether the picture is known to be a camera's (classify::knownPhoto). Only
// pictures no larger than a card are decoded in colour to look; larger ones are a camera's
// by their size and go straight to grey to spare memory.
cv::Mat loadGreyPicture(const std::string &path, std::vector<std::string> *warnings = nullptr,
                        bool *photo = nullptr, const BeforeDecoding &beforeDecoding = {});

} // namespace classify
