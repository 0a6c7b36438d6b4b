#pragma once
// The picture that shows why: the print area, the ridge orientation field, cores (red
// circles) and deltas (blue triangles) drawn over the input, with the answer and a legend
// in the top left corner.

#include "PrintAnalysis.h"

#include <opencv2/core.hpp>

namespace classify {

// CV_8UC3, the size of `picture` (CV_8UC1 or CV_8UC3 BGR), in the same pixels as the analysis.
cv::Mat drawOverlay(const cv::Mat &picture, const PrintAnalysis &analysis);

} // namespace classify
