#pragma once
// The fingerprint pattern analysis that tessaryn-classify runs on each picture: where the
// print is, its ridge-orientation field, its singular points (cores and deltas) and the
// pattern they make. Everything is in the input picture's pixels, whatever scale the
// analysis worked at inside.
//
// The method: in a photo the fingertip is found first and brought to the cards' scale and
// pose (Fingertip.h); on a card the ridge period, read from the spectra of textured central
// blocks, sets the working scale; the print is the largest solid region of textured, coherent
// 8-pixel cells; the gradient structure tensor, smoothed as doubled angles at six growing
// Gaussians, gives the orientation field; the Poincare index finds cores and deltas; a
// softmax regression over their counts, places and coarse orientation grids (trained on
// the labelled prints by classify/train), averaged over the print turned a little either
// way and mirrored, calls the pattern, or Unsure below its confidence threshold.

#include <opencv2/core.hpp>

#include <vector>

namespace classify {

enum class Pattern { Whorl, Loop, Arch, Unsure };

struct PrintAnalysis {
    Pattern pattern = Pattern::Unsure;
    double confidence = 0.0; // 0..1: how sure the analysis is of `pattern`
    std::vector<cv::Point2f> cores;
    std::vector<cv::Point2f> deltas;

    // For the overlay.
    cv::Mat foreground;  // CV_8UC1, the input's size, 255 inside the print; empty if unmeasured
    cv::Mat orientation; // CV_32FC1, one ridge angle (radians, 0..pi) per cell
    double cellSize = 0; // input pixels a cell of `orientation` spans, both ways
};

// grey: CV_8UC1 of any size (a blank or tiny picture gives Unsure). Throws nothing.
PrintAnalysis analysePrint(const cv::Mat &grey);

} // namespace classify
