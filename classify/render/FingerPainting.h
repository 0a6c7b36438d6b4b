#pragma once
// The lit finger on its canvas, before the camera: ridges as relief lit from one side with a
// soft highlight (or, in phone style, as ink tinting the skin), the crease of the first
// joint, the nail's edge past the tip, and the focus falling off toward the finger's sides.

#include "FingerShape.h"

namespace classify::render {

struct FingerPainting {
    cv::Mat colour; // CV_32FC3, BGR 0..255, premultiplied by `alpha`
    cv::Mat alpha;  // CV_32FC1, 1 on the finger and nail, 0 around them
    cv::Mat print;  // CV_8UC1, 255 where the print's ridges show
};

FingerPainting paintFinger(const FingerShape &shape, const PrintRelief &relief,
                           const PhotoStyle &style);

} // namespace classify::render
