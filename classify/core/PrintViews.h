#pragma once
// The learned step reads a print several ways and averages: as it is, turned a little
// either way (cards are seldom rolled quite straight), and each of those mirrored, a left
// loop becoming a right one. The training tool learns from the same views.

#include "PatternFeatures.h"

#include <array>
#include <vector>

namespace classify {

inline constexpr std::array kViewTurns{0.0, -6.0, 6.0, -12.0, 12.0, -18.0, 18.0}; // degrees

struct PrintView {
    PatternFeatures own;
    PatternFeatures mirrored; // of the view flipped left to right
};

// The views of `working` (a picture at the working scale) in which a print is found.
// `upright` is the evidence already gathered on `working` itself.
std::vector<PrintView> printViews(const cv::Mat &working, const PrintEvidence &upright);

} // namespace classify
