#pragma once
// The picture that shows why: the print area, the ridge orientation field, cores (red
// circles) and deltas (blue triangles) drawn over the input.

#include "PrintAnalysis.h"

#include <opencv2/core.hpp>

#include <set>
#include <string>

namespace classify {

// CV_8UC3, the size of `grey`.
cv::Mat drawOverlay(const cv::Mat &grey, const PrintAnalysis &analysis);

// Where the overlay of `input` goes in `dir`: its name without the extension, then
// ".overlay.png". `taken` holds the names given so far in this run; a second picture of
// the same name gets "-2", and so on, so that no overlay overwrites another.
std::string overlayPath(const std::string &dir, const std::string &input,
                        std::set<std::string> &taken);

// Writes `picture` as a PNG. Throws std::runtime_error with the reason.
void writePng(const cv::Mat &picture, const std::string &path);

} // namespace classify
