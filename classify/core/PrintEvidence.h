#pragma once
// Everything the analysis measures on one picture before it decides: the working scale,
// the print area, and the orientation field with its singular points at each smoothing
// level. The decision and the training tool both start from here.

#include "OrientationField.h"
#include "SingularPoints.h"

#include <array>
#include <vector>

namespace classify {

// Gaussians, in cells, that the orientation field is smoothed with, step by step.
inline constexpr std::array kSmoothingSigmas{1.0, 1.5, 2.0, 2.5, 3.0, 4.0};

struct SmoothingLevel {
    double sigma = 0;    // Gaussian, in cells
    cv::Mat orientation; // ridge angle per cell
    SingularPoints points;
};

struct PrintEvidence {
    cv::Mat foreground; // CV_8UC1 per cell, 255 inside the print
    cv::Mat inner;      // foreground cells far enough from its edge for singular points
    CellTensors tensors;
    std::vector<SmoothingLevel> levels; // smoothing raised step by step
    int chosen = -1;                    // the level whose singular points are trusted; -1: no print
};

// working: CV_8UC1 at the working ridge spacing (atWorkingScale). May throw what OpenCV
// throws; analysePrint catches it.
PrintEvidence gatherEvidence(const cv::Mat &working);

} // namespace classify
