/*
 * Builds gradients, faces and borders from a rectangle and its corner radii. A control's face is
 * filled first and its border drawn second, because the face reaches under the border's pixels.
 * Rounded shapes follow a line half a pixel inside the rectangle, through the centres of the
 * outermost pixels, while square ones need only plain rectangle fills.
 */
#include "SkinPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Traces the outline clockwise from the top left. Radii shrink by the same half pixel as the line:
// a radius of 3 gives arcs of 2.5, and a radius of 0 gives a sharp corner with no arc.
QPainterPath middleLine(const QRect &rect, int topRadius, int bottomRadius)
{
    const QRectF line = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal top = qMax(0.0, topRadius - 0.5);
    const qreal bottom = qMax(0.0, bottomRadius - 0.5);
    QPainterPath path;
    path.moveTo(line.left() + top, line.top());
    path.lineTo(line.right() - top, line.top());
    // arcTo() counts angles counter-clockwise, so a sweep of -90 turns clockwise.
    if (top > 0)
        path.arcTo(line.right() - 2 * top, line.top(), 2 * top, 2 * top, 90, -90);
    path.lineTo(line.right(), line.bottom() - bottom);
    if (bottom > 0)
        path.arcTo(line.right() - 2 * bottom, line.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 0,
                   -90);
    path.lineTo(line.left() + bottom, line.bottom());
    if (bottom > 0)
        path.arcTo(line.left(), line.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    path.lineTo(line.left(), line.top() + top);
    if (top > 0)
        path.arcTo(line.left(), line.top(), 2 * top, 2 * top, 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

namespace SkinPainting {

QBrush verticalGradient(const QRect &rect, const GoodSkin::Gradient &gradient, Span span)
{
    // For a rectangle 10 high at y = 0, RowMiddles runs the gradient from 0.5 to 9.5 and Edges
    // from 0 to 10.
    const qreal inset = span == Span::RowMiddles ? 0.5 : 0;
    QLinearGradient linear(QPointF(rect.left(), rect.top() + inset),
                           QPointF(rect.left(), rect.bottom() + 1 - inset));
    linear.setColorAt(0, gradient.top);
    linear.setColorAt(1, gradient.bottom);
    return linear;
}

void fillFace(QPainter *painter, const QRect &rect, const QBrush &face, int topRadius,
              int bottomRadius)
{
    if (topRadius == 0 && bottomRadius == 0) {
        painter->fillRect(rect, face);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(face);
    painter->drawPath(middleLine(rect, topRadius, bottomRadius));
    painter->restore();
}

void drawBorder(QPainter *painter, const QRect &rect, const QColor &line, int topRadius,
                int bottomRadius)
{
    // Straight edges are whole pixels up to a pixel short of where a corner starts; a
    // corner is a smoothed arc a little tighter and heavier than the face's edge, so that
    // it reads as dark as the straight edges beside it.
    const int top = qMax(0, topRadius - 1);
    const int bottom = qMax(0, bottomRadius - 1);
    // With a radius of 3 the horizontal lines start 2 pixels in, leaving the corner to the arc.
    painter->fillRect(rect.x() + top, rect.y(), rect.width() - 2 * top, 1, line);
    painter->fillRect(rect.x() + bottom, rect.bottom(), rect.width() - 2 * bottom, 1, line);
    painter->fillRect(rect.x(), rect.y() + top, 1, rect.height() - top - bottom, line);
    painter->fillRect(rect.right(), rect.y() + top, 1, rect.height() - top - bottom, line);
    if (top == 0 && bottom == 0)
        return;
    const QRectF middle = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath corners;
    const auto corner = [&](qreal radius, qreal x, qreal y, qreal start) {
        // A radius of 3 gives an arc of radius 2.25; a radius too small for an arc, such as 0, is
        // skipped.
        const qreal size = 2 * (radius - 0.75);
        if (size <= 0)
            return;
        const QRectF box(x < middle.center().x() ? x : x - size,
                         y < middle.center().y() ? y : y - size, size, size);
        // Starts a separate piece for each corner, so no line joins one arc to the next.
        corners.arcMoveTo(box, start);
        corners.arcTo(box, start, -90);
    };
    corner(topRadius, middle.left(), middle.top(), 180);
    corner(topRadius, middle.right(), middle.top(), 90);
    corner(bottomRadius, middle.right(), middle.bottom(), 0);
    corner(bottomRadius, middle.left(), middle.bottom(), 270);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    QPen pen(line, 1.125);
    // Flat ends add no length to the arcs, which already reach the straight edges.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawPath(corners);
    painter->restore();
}

} // namespace SkinPainting
