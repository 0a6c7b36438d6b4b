#pragma once
// Phones store a photo as the sensor saw it and say in its Exif block which way is up.

#include <opencv2/core.hpp>

#include <span>

namespace classify {

// The orientation (1 to 8, as Exif numbers them) in the data of a JPEG APP1 segment; 1 when
// the segment is not Exif or holds no readable orientation.
int exifOrientation(std::span<const unsigned char> app1);

// `picture` turned and mirrored as `orientation` says, so that it stands upright.
cv::Mat upright(const cv::Mat &picture, int orientation);

} // namespace classify
