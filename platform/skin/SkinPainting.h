#pragma once

// How the skin paints a face and its border: a face fills the pixels inside the border's
// middle line, the border is a line of one pixel along it, smoothed only at rounded
// corners.

#include "GoodSkin.h"

#include <QBrush>
#include <QRect>

class QPainter;

namespace SkinPainting {

// A control's face runs from the middle of its top row to the middle of its bottom row; a
// part inside a control (a scroll bar's button, a drop-down's button) from edge to edge.
enum class Span { RowMiddles, Edges };
QBrush verticalGradient(const QRect &rect, const GoodSkin::Gradient &gradient,
                        Span span = Span::RowMiddles);

// Corners given as the radius of the top and of the bottom corners.
void fillFace(QPainter *painter, const QRect &rect, const QBrush &face, int topRadius = 0,
              int bottomRadius = 0);
void drawBorder(QPainter *painter, const QRect &rect, const QColor &line, int topRadius = 0,
                int bottomRadius = 0);

} // namespace SkinPainting
