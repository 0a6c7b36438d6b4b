#pragma once
// The Poincare index round a wide ring rather than round one cell: the ridge angle turns
// by 2 pi round a whorl's centre, by pi round a loop's core and not at all round an arch,
// and a crease's or smudge's core and delta inside the ring cancel out. Counting the rings
// of each kind over the print gives evidence that single spurious points barely move.

#include <opencv2/core.hpp>

#include <array>

namespace classify {

// Ring radii, in cells: from about the size of a loop's recurve to a whorl's spiral.
inline constexpr std::array kRingRadii{4, 7, 10};

// Per radius, the share of the rings lying wholly on the print that turn like a whorl
// (one full turn), like a core (half a turn) and like a delta (half a turn back).
struct RingShares {
    std::array<std::array<float, 3>, kRingRadii.size()> shares{};
};

// orientation: ridge angle per cell (0..pi); foreground: CV_8UC1, 255 = print.
RingShares ringShares(const cv::Mat &orientation, const cv::Mat &foreground);

// Radii, in cells, of the rings round the core: a tented arch's delta lies close under its
// core, so that a ring a little wider turns no more; a loop's delta lies further off.
inline constexpr std::array kCoreRingRadii{3, 5, 7, 9, 12};

// Turns of the ring of `radius` cells round `centre`; NaN when it leaves the print.
double turnsAround(const cv::Mat &orientation, const cv::Mat &foreground, cv::Point centre,
                   int radius);

} // namespace classify
