#pragma once
// Where the print is. Ink cards also carry printed lines, finger names and handwriting
// beside the print; those are high in contrast but not ridge-like, and they are thin or
// apart from the print, so the mask keeps only coherent, textured cells joined into the
// largest solid region.

#include "OrientationField.h"

namespace classify {

// CV_8UC1 on the cell grid of `tensors`, 255 inside the print.
cv::Mat foregroundCells(const CellTensors &tensors);

// Cells of `foreground` at least `margin` cells inside its edge, where singular points
// can be trusted.
cv::Mat innerCells(const cv::Mat &foreground, int margin);

} // namespace classify
