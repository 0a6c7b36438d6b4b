#pragma once
// Reading one picture file: PNG, JPEG, TIFF, BMP, WebP or HEIC. The file is opened here and
// its bytes decoded from memory (a HEIC's by libheif from the open file), so a file name of
// any bytes (spaces, Chinese) works, and the size in the header is checked before decoding
// (PictureLimits.h).

#include "PictureLimits.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace classify {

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
                        bool *photo = nullptr);

} // namespace classify
