#pragma once
// Which way a finger in a photo points, told from its outline. A finger runs off the frame
// at the hand's end, so where its axis meets the frame there its two sides still show as
// edges along the axis; past the tip there is only backdrop. The ridged region alone cannot
// tell: a print enlarged in the frame can reach the top and end well above the bottom.

#include <opencv2/core.hpp>

namespace classify {

// picture: CV_8UC1. The finger's axis runs through `centre` along the unit vector `along`,
// both in the picture's pixels, and its sides lie within about `halfWidth` of the axis.
// +1 when the tip points along `along`, -1 when against it, 0 when both ends look alike.
int outlineTipSide(const cv::Mat &picture, cv::Point2d centre, cv::Point2d along, double halfWidth);

} // namespace classify
