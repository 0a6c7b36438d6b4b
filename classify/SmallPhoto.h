#pragma once
// When a photo's fingertip is too small in the frame to be read well: the classifier's
// program and the recognition window then both ask for a photo taken closer, or, for a grey
// picture that may be a scan, a scan at a higher resolution. Free of OpenCV, so the window's
// slot state can use it.

#include <algorithm>
#include <cmath>

namespace classify {

// In photo-like frames of the labelled prints, about half the whorls and loops whose ridges
// lay under 8 of the frame's pixels apart were answered, against two thirds to three
// quarters of those 8 to 11 apart.
inline constexpr double CloserPhotoBelowRidgePeriod = 8.0;

// ridgePeriod: a photo's, in its own pixels; 0 for a card.
inline bool tooSmallInFrame(double ridgePeriod)
{
    return ridgePeriod > 0 && ridgePeriod < CloserPhotoBelowRidgePeriod;
}

// The ridge spacing as the request for a closer photo names it: whole pixels, at least one.
inline long ridgePixels(double ridgePeriod)
{
    return std::max(1L, std::lround(ridgePeriod));
}

} // namespace classify
