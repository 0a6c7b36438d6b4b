#pragma once
// Finds the fingertip in a photo before the analysis, and brings it to the cards' scale.
// A photo holds a finger on a desk or cloth, often small, at any place in the frame; what
// tells the fingertip from its surroundings is that it shows ridges, so the picture is
// measured block by block for a clear ridge period, and the largest ridged region is taken.
// Its ridge spacing is read from its own inner blocks, not from the whole picture, and sets
// the scale. A picture with no ridged region holds no print. A card (already at about the
// working ridge spacing and no larger than a scan) is passed on as it is.

#include <opencv2/core.hpp>

namespace classify {

struct Fingertip {
    bool found = false;     // false: nothing in the picture shows ridges
    bool photo = false;     // false: a card, analysed as it is; true: `view` is cut from a photo
    cv::Mat view;           // CV_8UC1 at the working ridge spacing; only for a photo
    double scale = 1;       // view pixels per input pixel
    cv::Point2d origin;     // input pixel at the view's top left corner
    cv::Rect region;        // the ridged region, in input pixels
    double ridgePeriod = 0; // in input pixels, over the region's inner blocks

    cv::Point2d toInput(cv::Point2d viewPoint) const { return origin + viewPoint * (1 / scale); }
};

// grey: CV_8UC1 of any size.
Fingertip findFingertip(const cv::Mat &grey);

} // namespace classify
