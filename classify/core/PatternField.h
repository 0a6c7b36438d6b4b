#pragma once
// What a pattern network sees of a print: its ridge-orientation field, block by block, as
// four channels, the doubled ridge angle's cosine and sine weighted by how coherent the
// ridges are, that coherence, and the share of the block inside the print; on a fixed grid
// centred on the print, so that a 500 ppi card fills it. The program and the training tool
// both compute it here.

#include "PrintEvidence.h"

namespace classify {

inline constexpr int kFieldChannels = 4;

// How finely a network reads the field: blocks of `blockCells` x `blockCells` cells, on a
// grid of rows x cols blocks covering the same stretch of print at every block size.
struct FieldGrid {
    int blockCells;
    int rows;
    int cols;
};

// The field as a CV_32F blob of 1 x kFieldChannels x grid.rows x grid.cols (NCHW), zero
// outside the print; empty when `evidence` holds no print (chosen < 0).
cv::Mat patternField(const PrintEvidence &evidence, const FieldGrid &grid);

// The field of the print seen in a mirror: columns reversed and the sine channel negated,
// since mirroring turns a ridge angle a into pi - a.
cv::Mat mirroredField(const cv::Mat &field);

} // namespace classify
