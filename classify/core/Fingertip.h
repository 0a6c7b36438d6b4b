#pragma once
// Finds the fingertip in a photo before the analysis, and brings it to the cards' scale and
// pose. A photo holds a finger on a desk or cloth, often small, anywhere in the frame and
// pointing any way; what tells the fingertip from its surroundings is that it shows ridges,
// so the picture is measured block by block for a clear ridge period and the largest ridged
// region is taken. Its ridge spacing is read from its own inner blocks, not from the whole
// picture, and sets the scale; the view is turned tip up as on a card, the tip told from the
// hand's end by where the finger's outline runs off the frame. A picture with no ridged
// region holds no print. A card (a grey picture near the working ridge spacing, no larger
// than a scan) is analysed as RidgeScale brings it, as before.

#include "CameraPicture.h"

#include <opencv2/core.hpp>

namespace classify {

// Working-scale cells of print below which a photo is too little evidence for a call; a
// fingertip fills 2,000 to 3,000.
inline constexpr int kLeastPhotoPrintCells = 800;

// A photo's call is checked on its view read this much smaller, and is unsure unless both agree.
inline constexpr double kPhotoCheckScale = 0.85;

struct Fingertip {
    bool found = false; // false: nothing in the picture shows ridges
    bool photo = false; // true: `view` is cut from a photo, turned and scaled
    cv::Mat view;       // CV_8UC1 at the working ridge spacing
    double scale = 1;   // view pixels per input pixel
    double turn = 0;    // radians the view is turned from the input (counter-clockwise on screen)
    cv::Matx23d viewToInput{1, 0, 0, 0, 1, 0};
    cv::Rect region;        // the ridged region, in input pixels
    double ridgePeriod = 0; // in input pixels, over the region's inner blocks

    cv::Point2f toInput(cv::Point2f viewPoint) const;
    // A per-cell mask of the view (cells of `cell` view pixels) in the input's pixels.
    cv::Mat cellsToInput(const cv::Mat &cells, int cell, cv::Size input) const;
    // Per-cell ridge angles of the view, resampled on cells of `inputCell` input pixels
    // from the input's top left corner, as angles in the input.
    cv::Mat anglesToInput(const cv::Mat &angles, int cell, double inputCell, cv::Size input) const;
};

// grey: CV_8UC1 of any size. knownPhoto: the picture it was made from is a camera's
// (CameraPicture.h); otherwise a small picture with a card's ridge spacing is taken for a card.
Fingertip findFingertip(const cv::Mat &grey, bool knownPhoto = false);

} // namespace classify
