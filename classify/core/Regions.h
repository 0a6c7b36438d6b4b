#pragma once
// Connected regions of a mask.

#include <opencv2/core.hpp>

namespace classify {

// mask: CV_8UC1, non-zero where set. Returns a CV_8UC1 mask of its size, 255 on the largest
// 8-connected region and 0 elsewhere (all 0 when nothing is set); `area`, when given, gets
// that region's pixel count.
cv::Mat largestComponent(const cv::Mat &mask, int *area = nullptr);

} // namespace classify
