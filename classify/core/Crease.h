#pragma once
// The crease of the first joint in a fingertip photo turned tip up: a dark fold across the
// finger below the print. The skin past it (the next segment, with ridges of its own that
// run straight across) is no part of the print, so the view is cut there.

#include <opencv2/core.hpp>

namespace classify {

// view: CV_8UC1 tip up at the working ridge spacing; weight: CV_32FC1 of its size, about 1
// on the finger's ridged region. Clears `weight` past the crease; false when there is no
// clear crease.
bool cutAtCrease(const cv::Mat &view, cv::Mat &weight);

} // namespace classify
