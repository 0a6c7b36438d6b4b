#pragma once
// A card print read as the height of the skin that made it: ink is where a ridge touched.
// The print is where the analysis finds it on the card, so card lines, printed names and
// handwriting stay out of it however darkly or faintly the card is inked.

#include <opencv2/core.hpp>

namespace classify::render {

struct PrintRelief {
    cv::Mat height;     // CV_32FC1, about -1 (furrow) .. 1 (ridge top), 0 outside the print
    cv::Mat area;       // CV_8UC1, 255 inside the print
    cv::Rect bounds;    // of `area`; empty when no print was found
    cv::Point2d centre; // of `area`
};

// printGrey: CV_8UC1, dark ink on light paper.
PrintRelief printRelief(const cv::Mat &printGrey);

} // namespace classify::render
