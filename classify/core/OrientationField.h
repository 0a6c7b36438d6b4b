#pragma once
// The ridge-orientation field: the gradient structure tensor summed over small square
// cells, smoothed as doubled-angle vectors (so that 0 and pi agree) with a Gaussian.

#include <opencv2/core.hpp>

namespace classify {

// Working-scale pixels per cell, both ways: a little under one ridge period.
inline constexpr int kCell = 8;

// Gradient structure tensor per cell (CV_32FC1 each, one value per cell).
struct CellTensors {
    cv::Mat gxx, gyy, gxy;
};

// `working`: CV_8UC1 at the working ridge spacing. Rows and columns past the last whole
// cell are left out.
CellTensors cellTensors(const cv::Mat &working);

// Ridge angle per cell (radians, 0..pi) after smoothing the doubled-angle field with a
// Gaussian of `sigma` cells; cells outside `mask` (CV_8UC1, 255 = print) do not vote.
cv::Mat smoothedOrientation(const CellTensors &tensors, const cv::Mat &mask, double sigma);

} // namespace classify
