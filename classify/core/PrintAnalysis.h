#pragma once
// The fingerprint pattern analysis that tessaryn-classify runs on each picture: where the
// print is, its ridge-orientation field, its singular points (cores and deltas) and the
// pattern they make. Everything is in the input picture's pixels, whatever scale the
// analysis worked at inside.
//
// The method: in a photo the fingertip is found first (Fingertip.h), as the largest ridged
// region, and brought to the cards' scale and pose by its own ridge period; the print is the
// largest solid region of textured, coherent 8-pixel cells; the gradient structure tensor,
// smoothed as doubled angles at six growing Gaussians, gives the orientation field and the
// Poincare index its cores and deltas (for the overlay); a small convolutional network
// (PatternModel) reads the coherence-weighted field, turned upright first where the turn
// network is sure the print lies turned (TurnModel), and its mirror image, and calls the
// pattern, or Unsure below its confidence threshold. A photo whose print is a
// sliver, or whose call changes when read a little smaller, is Unsure.

#include <opencv2/core.hpp>

#include <vector>

namespace classify {

enum class Pattern { Whorl, Loop, Arch, Unsure };

struct PrintAnalysis {
    Pattern pattern = Pattern::Unsure;
    // 0..1: how sure the analysis is of `pattern`; when Unsure, of the likeliest pattern, and
    // then always under the network's confidence threshold.
    double confidence = 0.0;
    std::vector<cv::Point2f> cores;
    std::vector<cv::Point2f> deltas;

    // For the overlay.
    cv::Mat foreground;  // CV_8UC1, the input's size, 255 inside the print; empty if unmeasured
    cv::Mat orientation; // CV_32FC1, one ridge angle (radians, 0..pi) per cell
    double cellSize = 0; // input pixels a cell of `orientation` spans, both ways

    // A photo's ridge spacing in its own pixels, as the fingertip finder measured it; 0 for
    // a card or when no fingertip was found. Tells whether the fingertip was too small in the
    // frame to read well.
    double ridgePeriod = 0;

    // The quarter turns clockwise a card's print was found lying turned by, and turned back
    // before it was read, 0 to 3. Always 0 for a photo, which the fingertip finder has
    // already turned tip up, so that its turn says nothing of how the picture lies.
    int readTurned = 0;
};

// grey: CV_8UC1 of any size (a blank or tiny picture gives Unsure); knownPhoto as
// findFingertip takes it. A failure inside the
// analysis (cv::Exception, std::bad_alloc) is thrown, never passed off as "no print": the
// callers report it for that picture; so is a network that cannot be used
// (ModelUnavailable).
PrintAnalysis analysePrint(const cv::Mat &grey, bool knownPhoto = false);

// Loads every network the analysis uses, so that a program can say at once that one cannot
// be used (ModelUnavailable) rather than for each picture.
void loadNetworks();

} // namespace classify
