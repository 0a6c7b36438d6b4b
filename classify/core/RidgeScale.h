#pragma once
// Brings any picture to the ridge spacing the analysis is tuned for: 500 ppi ink cards
// already have it, a phone photo of a fingertip has ridges ten times as far apart.

#include <opencv2/core.hpp>

namespace classify {

// Ridge spacing, in pixels, that the later steps expect.
inline constexpr double kWorkingRidgePeriod = 11.5;

// Ridge period of `grey` in its own pixels, read from the spectra of its most textured
// central blocks; 0 when the picture is too small or shows nothing periodic.
double estimateRidgePeriod(const cv::Mat &grey);

// Factor to resize `grey` by so its ridges lie kWorkingRidgePeriod apart. Big pictures are
// measured on a downscaled copy first, which keeps the estimate cheap.
double workingScale(const cv::Mat &grey);

struct WorkingPicture {
    cv::Mat image;
    double scale = 1; // working pixels per input pixel
};

// `grey` resized by workingScale (itself when that is 1).
WorkingPicture atWorkingScale(const cv::Mat &grey);

} // namespace classify
