#pragma once
// Cores and deltas by the Poincare index: walking once around a cell, the ridge angle turns
// by +pi round a core, by -pi round a delta and by 2 pi round a whorl's centre.

#include <opencv2/core.hpp>

#include <vector>

namespace classify {

struct SingularPoints {
    std::vector<cv::Point2f> cores;  // in cells, (0.5, 0.5) is the middle of the first cell
    std::vector<cv::Point2f> deltas; // likewise
};

// orientation: ridge angle per cell (CV_32FC1, 0..pi); only cells set in `inner` count.
// Neighbouring cells that agree are one point, at their middle.
SingularPoints findSingularPoints(const cv::Mat &orientation, const cv::Mat &inner);

} // namespace classify
