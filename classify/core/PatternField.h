#pragma once
// What the pattern network sees of a print: its ridge-orientation field at blocks of 2 x 2
// cells (16 working pixels, about one and a half ridges) as four channels, the doubled
// ridge angle's cosine and sine weighted by how coherent the ridges are, that coherence, and
// the share of the block inside the print; on a fixed grid centred on the print, so that a
// 500 ppi card fills it. The program and the training tool both compute it here.

#include "PrintEvidence.h"

namespace classify {

inline constexpr int kBlockCells = 2;
inline constexpr int kFieldChannels = 4;
inline constexpr int kFieldRows = 48;
inline constexpr int kFieldCols = 52;

// The field as a CV_32F blob of 1 x kFieldChannels x kFieldRows x kFieldCols (NCHW), zero
// outside the print; empty when `evidence` holds no print (chosen < 0).
cv::Mat patternField(const PrintEvidence &evidence);

// The field of the print seen in a mirror: columns reversed and the sine channel negated,
// since mirroring turns a ridge angle a into pi - a.
cv::Mat mirroredField(const cv::Mat &field);

} // namespace classify
