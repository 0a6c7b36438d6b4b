#pragma once
// The fingertip as a surface: an elliptic cylinder for the shaft and half an ellipsoid for
// the rounded tip, pointing up on a canvas in print pixels. The print is laid on it by arc
// length, as rolled ink takes it off the skin, so its ridges crowd toward the finger's sides
// and over the tip, and part of it wraps out of sight.

#include "PhotoStyle.h"
#include "PrintRelief.h"

namespace classify::render {

struct FingerShape {
    bool curved = true;      // false: the print lies flat, only cut to the finger's outline
    double halfWidth = 0;    // of the shaft at the pad
    double capLength = 0;    // of the rounded tip
    double padY = 0;         // canvas row where the rounded tip meets the shaft
    double creaseY = 0;      // the first joint's crease
    double nailLength = 0;   // how far the nail shows past the tip
    double centreX = 0;      // the finger's axis
    cv::Point2d printOrigin; // print pixel laid at (centreX, padY)
    cv::Size canvas;

    double tipY() const { return padY - capLength; }
    // Half the finger's width at canvas row y; 0 beyond the tip.
    double halfWidthAt(double y) const;
    // Height of the skin above the finger's outline plane at canvas (x, y); 0 outside.
    double heightAt(double x, double y) const;
    // The print pixel that lies at canvas (x, y); false where the skin shows none of the print.
    bool printAt(double x, double y, cv::Point2d &print) const;
    // Where a print pixel lies on the canvas; false when it wraps out of sight.
    bool canvasAt(cv::Point2d print, cv::Point2d &canvas) const;
    // From the nail's edge to the crease, across the finger.
    cv::Rect2d fingertip() const;
};

// The finger that `relief` fits on, with `below` print pixels of finger past the crease.
FingerShape fingerShape(const PrintRelief &relief, const PhotoStyle &style, double below);

} // namespace classify::render
