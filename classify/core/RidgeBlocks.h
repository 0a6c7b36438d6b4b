#pragma once
// Where a picture shows ridges, and how far apart they lie there, block by block. A print,
// a fingertip photo or a crease has a clear peak in its spectrum at the ridge period; plain
// skin, a desk, a cloud or sensor noise spread their energy over every frequency.

#include <opencv2/core.hpp>

namespace classify {

// Picture pixels per block, both ways; each block is measured over a window twice as wide.
inline constexpr int kRidgeBlock = 32;

struct RidgeBlocks {
    cv::Mat period;    // CV_32FC1 per block: ridge period in the picture's pixels, 0 where none
    cv::Mat peakShare; // CV_32FC1 per block: share of the spectrum near its peak
    cv::Mat coherence; // CV_32FC1 per block: 0 no one direction .. 1 parallel lines
    cv::Mat contrast;  // CV_32FC1 per block: grey levels of deviation once shading is taken off
    cv::Mat ridged;    // CV_8UC1 per block: 255 where the block shows ridges
};

// grey: CV_8UC1 whose ridges, if any, lie 3 to 28 pixels apart.
RidgeBlocks ridgeBlocks(const cv::Mat &grey);

} // namespace classify
