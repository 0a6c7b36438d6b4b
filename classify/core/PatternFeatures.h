#pragma once
// What the learned step sees of a print: how many cores and deltas each smoothing level
// finds, where they lie, how wide rings over the print turn, and a coarse picture of the
// orientation field (doubled-angle cosine and sine) over the whole print and around its core.

#include "PrintEvidence.h"
#include "RingIndex.h"

#include <array>

namespace classify {

// Per level: 0, 1, 2, 3+ cores; the same for deltas; deltas on both sides of the cores;
// two cores close together.
inline constexpr int kLevelFeatures = 10;
inline constexpr int kCallFeatures = 4;     // the rules' call: whorl, loop, arch, unsure
inline constexpr int kGeometryFeatures = 8; // delta and second delta from the core, core gap
inline constexpr int kPrintGrid = 6;        // the print's bounding box cut into 6 x 6
inline constexpr int kCoreGrid = 7;         // 7 x 7 blocks around the core(s)
inline constexpr int kCoreBlock = 5;        // cells per block side around the core
inline constexpr int kRingFeatures =
    3 * static_cast<int>(kRingRadii.size()) + 2 * static_cast<int>(kCoreRingRadii.size());
inline constexpr int kLevelCount = static_cast<int>(kSmoothingSigmas.size());
inline constexpr int kFeatureCount = kLevelCount * kLevelFeatures + kCallFeatures +
                                     kGeometryFeatures + kRingFeatures +
                                     2 * kPrintGrid * kPrintGrid + 2 * kCoreGrid * kCoreGrid + 1;

using PatternFeatures = std::array<float, kFeatureCount>;

// evidence must hold a print (chosen >= 0).
PatternFeatures patternFeatures(const PrintEvidence &evidence);

} // namespace classify
