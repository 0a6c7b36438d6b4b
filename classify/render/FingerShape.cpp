/*
 * Models the finger as a surface and converts between its canvas and the print. fingerShape
 * derives the measurements from the print's bounds and the style, and the methods only read them.
 * halfWidthAt gives the outline that the other queries build on, so a change to it moves the
 * skin's height, both mappings and the fingertip's bounds together. printAt and canvasAt undo each
 * other and have to change as a pair.
 */
#include "FingerShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace classify::render {
namespace {

constexpr double kTaper = 0.06; // the shaft widens toward the hand by this share per half-width
// Reached 0.2 / 0.06, about 3.3 half-widths below the pad. fingerShape sizes the canvas by it, so
// the shaft stays clear of the sides.
constexpr double kMaxWidening = 1.2;

} // namespace

double FingerShape::halfWidthAt(double y) const
{
    if (y <= tipY())
        return 0;
    if (y < padY) {
        const double v = (padY - y) / capLength;
        return halfWidth * std::sqrt(std::max(0.0, 1 - v * v));
    }
    return halfWidth * std::min(kMaxWidening, 1 + kTaper * (y - padY) / halfWidth);
}

double FingerShape::heightAt(double x, double y) const
{
    const double half = halfWidthAt(y);
    const double dx = x - centreX;
    return half > std::abs(dx) ? std::sqrt(half * half - dx * dx) : 0;
}

bool FingerShape::printAt(double x, double y, cv::Point2d &print) const
{
    const double half = halfWidthAt(y);
    const double dx = x - centreX;
    if (half <= std::abs(dx))
        return false;
    if (!curved) {
        print = printOrigin + cv::Point2d(dx, y - padY);
        return true;
    }
    // The angle round the axis times the shaft's half-width gives the arc length: with both
    // half-widths 100, dx 50 lies 52.4 print pixels across.
    const double across = halfWidth * std::asin(dx / half);
    const double along = y < padY ? -capLength * std::asin((padY - y) / capLength) : y - padY;
    print = printOrigin + cv::Point2d(across, along);
    return true;
}

bool FingerShape::canvasAt(cv::Point2d print, cv::Point2d &canvas) const
{
    const cv::Point2d offset = print - printOrigin;
    if (!curved) {
        canvas = {centreX + offset.x, padY + offset.y};
        return std::abs(offset.x) < halfWidthAt(canvas.y);
    }
    constexpr double quarterTurn = std::numbers::pi / 2;
    // Past a quarter turn the sine would fold back and lay hidden print over visible skin.
    if (offset.y < 0 && -offset.y / capLength >= quarterTurn)
        return false;
    if (std::abs(offset.x / halfWidth) >= quarterTurn)
        return false;
    const double y =
        offset.y < 0 ? padY - capLength * std::sin(-offset.y / capLength) : padY + offset.y;
    canvas = {centreX + halfWidthAt(y) * std::sin(offset.x / halfWidth), y};
    return true;
}

cv::Rect2d FingerShape::fingertip() const
{
    const double top = tipY() - nailLength;
    const double widest = halfWidthAt(creaseY); // the shaft widens down to the crease
    return {centreX - widest, top, 2 * widest, creaseY - top};
}

FingerShape fingerShape(const PrintRelief &relief, const PhotoStyle &style, double below)
{
    FingerShape shape;
    shape.curved = style.kind == PhotoKind::Fingertip;
    shape.halfWidth = std::max(8.0, style.halfWidthShare * relief.bounds.width / 2);
    shape.capLength = style.capRatio * shape.halfWidth;
    shape.nailLength = style.nail ? 0.1 * shape.halfWidth : 0;
    const double margin = 0.1 * shape.halfWidth + 8;
    shape.padY = margin + shape.nailLength + shape.capLength;
    // The top of the print reaches a little over the tip, as a rolled print does.
    shape.printOrigin = {relief.centre.x, relief.bounds.y + 0.9 * shape.capLength};
    shape.creaseY = shape.padY + (relief.bounds.br().y - shape.printOrigin.y) + style.creaseGap;
    shape.centreX = kMaxWidening * shape.halfWidth + margin;
    // `below` changes only the canvas height, so a placement worked out with 0 still holds once
    // the finger is lengthened.
    shape.canvas = {cvCeil(2 * shape.centreX), cvCeil(shape.creaseY + std::max(0.0, below))};
    return shape;
}

} // namespace classify::render
