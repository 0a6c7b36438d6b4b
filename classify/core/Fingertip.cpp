#include "Fingertip.h"

#include "Crease.h"
#include "FingerOutline.h"
#include "Quantile.h"
#include "Regions.h"
#include "RidgeBlocks.h"
#include "RidgeScale.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace classify {
namespace {

constexpr int kLeastBlocks = 24;        // a ridged region smaller than this is no print
constexpr double kCardLeastScale = 0.6; // the band RidgeScale leaves alone
constexpr double kCardMostScale = 1.6;
constexpr double kLeastElongation = 1.15; // length over width of a region worth turning
constexpr double kLeastEndDifference = 2; // blocks between the two ends' gaps to the edge
constexpr double kEndShare = 0.6; // of the way from the centre to an end, where its width is read
constexpr double kLeastTaper = 0.75;        // the tip's end over the other end's area, at most
constexpr float kLeastContrastShare = 0.3f; // of the clearest ridges' contrast, to be print
constexpr double kLeastTurn = std::numbers::pi / 6; // the analysis reads smaller turns itself

// The contrast of the picture's clearest ridges: a tenth of the ridged blocks show more.
float strongContrast(const RidgeBlocks &blocks)
{
    std::vector<float> values;
    for (int y = 0; y < blocks.ridged.rows; ++y)
        for (int x = 0; x < blocks.ridged.cols; ++x)
            if (blocks.ridged.at<uchar>(y, x))
                values.push_back(blocks.contrast.at<float>(y, x));
    return quantile(std::move(values), 0.9);
}

// The ridge period over the region's inner half: the sides of a curved fingertip crowd
// their ridges, and its edge blocks are half background.
float innerPeriod(const cv::Mat &region, const cv::Mat &period)
{
    cv::Mat depth;
    cv::distanceTransform(region, depth, cv::DIST_L2, 3);
    double deepest = 0;
    cv::minMaxLoc(depth, nullptr, &deepest);
    std::vector<float> inner;
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x)
            if (depth.at<float>(y, x) >= deepest / 2 && period.at<float>(y, x) > 0)
                inner.push_back(period.at<float>(y, x));
    return median(std::move(inner));
}

// A fingertip is convex; blocks where its ridges are faint or smudged are still on it.
cv::Mat convexHull(const cv::Mat &region)
{
    std::vector<cv::Point> points, hull;
    cv::findNonZero(region, points);
    cv::convexHull(points, hull);
    cv::Mat filled = cv::Mat::zeros(region.size(), CV_8U);
    cv::fillConvexPoly(filled, hull, 255);
    return filled;
}

// Which way along `along` (+1 or -1) the region's tip points, from the region alone, 0 when it
// cannot tell: the tip is the end farther from the frame's edge or, when both ends come near
// it, the end that does not touch it; in a frame that holds the whole finger, or crosses it,
// the tip is the end that narrows.
int regionTipSide(const cv::Mat &region, cv::Point2d centre, cv::Point2d along)
{
    cv::Point2d first = centre, last = centre;
    double low = 0, high = 0;
    int touching[2] = {0, 0};
    std::vector<double> positions;
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x) {
            if (!region.at<uchar>(y, x))
                continue;
            const double t = (cv::Point2d(x + 0.5, y + 0.5) - centre).dot(along);
            positions.push_back(t);
            if (t < low)
                low = t, first = {x + 0.5, y + 0.5};
            if (t > high)
                high = t, last = {x + 0.5, y + 0.5};
            if (x == 0 || y == 0 || x == region.cols - 1 || y == region.rows - 1)
                ++touching[t > 0];
        }
    const auto edgeDistance = [&](cv::Point2d p) {
        return std::min({p.x, p.y, region.cols - p.x, region.rows - p.y});
    };
    const double firstGap = edgeDistance(first), lastGap = edgeDistance(last);
    if (std::abs(firstGap - lastGap) >= kLeastEndDifference)
        return firstGap > lastGap ? -1 : 1;
    if ((touching[0] == 0) != (touching[1] == 0))
        return touching[0] == 0 ? -1 : 1;
    int ends[2] = {0, 0};
    for (const double t : positions)
        if (t < kEndShare * low || t > kEndShare * high)
            ++ends[t > 0];
    if (std::min(ends[0], ends[1]) < kLeastTaper * std::max(ends[0], ends[1]))
        return ends[0] < ends[1] ? -1 : 1;
    return 0;
}

// How far the region's blocks reach from the axis through `centre` along `along`, in blocks.
double halfWidth(const cv::Mat &region, cv::Point2d centre, cv::Point2d along)
{
    const cv::Point2d across(-along.y, along.x);
    double widest = 0;
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x)
            if (region.at<uchar>(y, x))
                widest = std::max(widest, std::abs((cv::Point2d(x, y) - centre).dot(across)));
    return widest + 0.5;
}

// How far to turn the region of `picture`'s blocks so that its tip points up; 0 when the
// region is round, its tip cannot be told from its other end, or it already points roughly
// up. The finger's outline tells the tip best; the region's own shape is the fallback.
double tipUpTurn(const cv::Mat &region, const cv::Mat &picture)
{
    const cv::Moments m = cv::moments(region, true);
    if (m.m00 <= 0)
        return 0;
    const double spread = std::hypot(m.mu20 - m.mu02, 2 * m.mu11);
    const double major = m.mu20 + m.mu02 + spread, minor = m.mu20 + m.mu02 - spread;
    if (minor <= 0 || major / minor < kLeastElongation * kLeastElongation)
        return 0;
    const double axis = 0.5 * std::atan2(2 * m.mu11, m.mu20 - m.mu02);
    const cv::Point2d along(std::cos(axis), std::sin(axis));
    const cv::Point2d centre(m.m10 / m.m00, m.m01 / m.m00);
    int side = outlineTipSide(picture, (centre + cv::Point2d(0.5, 0.5)) * kRidgeBlock, along,
                              halfWidth(region, centre, along) * kRidgeBlock);
    if (side == 0)
        side = regionTipSide(region, centre, along);
    if (side == 0)
        return 0;
    const cv::Point2d tip = side * along;
    const double turn = std::atan2(tip.y, tip.x) + std::numbers::pi / 2;
    const double wrapped = std::remainder(turn, 2 * std::numbers::pi);
    return std::abs(wrapped) < kLeastTurn ? 0 : wrapped;
}

// The input cut to the region, resized to the working ridge spacing and turned tip up;
// outside the region (grown by a block) it is flattened to the region's mean, so nothing
// there reads as print.
void cutView(const cv::Mat &grey, const cv::Mat &regionBlocks, double measured, Fingertip &tip)
{
    const double blockSide = kRidgeBlock / measured; // input pixels per block
    const cv::Rect blocks = cv::boundingRect(regionBlocks);
    const cv::Rect grown(blocks.x - 1, blocks.y - 1, blocks.width + 2, blocks.height + 2);
    const auto inInput = [&](const cv::Rect &r) {
        return cv::Rect(cvFloor(r.x * blockSide), cvFloor(r.y * blockSide),
                        cvCeil(r.width * blockSide), cvCeil(r.height * blockSide)) &
               cv::Rect({}, grey.size());
    };
    const cv::Rect cut = inInput(grown);
    cv::Mat scaled;
    cv::resize(grey(cut), scaled, {}, tip.scale, tip.scale,
               tip.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);

    cv::Mat grownMask;
    cv::dilate(regionBlocks, grownMask, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    cv::Mat weight;
    grownMask.convertTo(weight, CV_32F, 1.0 / 255);
    const cv::Rect cutBlocks(cvFloor(cut.x / blockSide), cvFloor(cut.y / blockSide),
                             cvCeil(cut.width / blockSide), cvCeil(cut.height / blockSide));
    weight = weight(cutBlocks & cv::Rect({}, weight.size())).clone();
    cv::resize(weight, weight, scaled.size(), 0, 0, cv::INTER_LINEAR);

    const double degrees = tip.turn * 180 / std::numbers::pi;
    cv::Mat turn =
        cv::getRotationMatrix2D(cv::Point2f(scaled.cols / 2.0f, scaled.rows / 2.0f), degrees, 1.0);
    const cv::Rect2f bounds = cv::RotatedRect(cv::Point2f(scaled.cols / 2.0f, scaled.rows / 2.0f),
                                              scaled.size(), static_cast<float>(degrees))
                                  .boundingRect2f();
    turn.at<double>(0, 2) -= bounds.x;
    turn.at<double>(1, 2) -= bounds.y;
    const cv::Size size(cvCeil(bounds.width), cvCeil(bounds.height));
    cv::warpAffine(scaled, tip.view, turn, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::warpAffine(weight, weight, turn, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    cutAtCrease(tip.view, weight);
    const cv::Rect kept = cv::boundingRect(weight > 0.5f);
    cv::GaussianBlur(weight, weight, {}, 2 * kWorkingRidgePeriod);
    cv::Mat view;
    tip.view.convertTo(view, CV_32F);
    const double mean = cv::mean(tip.view, weight > 0.5f)[0];
    cv::Mat(view.mul(weight) + mean * (1 - weight)).convertTo(tip.view, CV_8U);

    cv::Matx23d back;
    cv::invertAffineTransform(turn, back);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            tip.viewToInput(r, c) = back(r, c) / tip.scale;
        tip.viewToInput(r, 2) += r == 0 ? cut.x : cut.y;
    }
    std::vector<cv::Point2f> corners;
    for (const cv::Point corner :
         {kept.tl(), cv::Point(kept.br().x, kept.y), kept.br(), cv::Point(kept.x, kept.br().y)})
        corners.push_back(tip.toInput(corner));
    tip.region = cv::boundingRect(corners) & cv::Rect({}, grey.size());
}

cv::Point2d apply(const cv::Matx23d &m, cv::Point2d p)
{
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2)};
}

} // namespace

Fingertip findFingertip(const cv::Mat &grey, bool knownPhoto)
{
    Fingertip tip;
    if (grey.empty())
        return tip;
    const double measured =
        std::min(1.0, double(kLargestCardSide) / std::max(grey.cols, grey.rows));
    // A strip so thin that it shrinks to no pixels across holds no print.
    if (std::min(grey.cols, grey.rows) * measured < 1)
        return tip;
    cv::Mat small = grey;
    if (measured < 1)
        cv::resize(grey, small, {}, measured, measured, cv::INTER_AREA);
    const RidgeBlocks blocks = ridgeBlocks(small);
    if (blocks.ridged.empty())
        return tip; // narrower than one block: no room for a print

    cv::Mat ridged = blocks.ridged.clone();
    // Past a scan's size the picture is a photo, where a desk's grain or a cloth's weave can
    // read as faint ridges all round the finger and join it into one region with the frame.
    if (measured < 1)
        ridged &= blocks.contrast > kLeastContrastShare * strongContrast(blocks);
    cv::morphologyEx(ridged, ridged, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    int area = 0;
    const cv::Mat region = largestComponent(ridged, &area);
    const float period = innerPeriod(region, blocks.period);
    if (area < kLeastBlocks || period <= 0)
        return tip;
    tip.found = true;
    tip.ridgePeriod = period / measured;
    tip.scale = kWorkingRidgePeriod / tip.ridgePeriod;
    if (!knownPhoto && measured == 1 && tip.scale > kCardLeastScale && tip.scale < kCardMostScale) {
        const WorkingPicture working = atWorkingScale(grey);
        tip.view = working.image;
        tip.scale = working.scale;
        tip.viewToInput = {1 / tip.scale, 0, 0, 0, 1 / tip.scale, 0};
        tip.region = cv::Rect({}, grey.size());
        return tip;
    }
    tip.photo = true;
    tip.turn = tipUpTurn(region, small);
    cutView(grey, convexHull(region), measured, tip);
    return tip;
}

cv::Point2f Fingertip::toInput(cv::Point2f viewPoint) const
{
    return apply(viewToInput, viewPoint);
}

cv::Mat Fingertip::cellsToInput(const cv::Mat &cells, int cell, cv::Size input) const
{
    cv::Mat full = cv::Mat::zeros(input, CV_8U);
    if (cells.empty())
        return full;
    cv::Matx23d toCells;
    cv::invertAffineTransform(viewToInput, toCells);
    toCells *= 1.0 / cell;
    // Nearest-neighbour sampling rounds; a cell covers [k, k + 1) of its index.
    toCells(0, 2) -= 0.5;
    toCells(1, 2) -= 0.5;
    cv::warpAffine(cells, full, toCells, input, cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, 0);
    return full;
}

cv::Mat Fingertip::anglesToInput(const cv::Mat &angles, int cell, double inputCell,
                                 cv::Size input) const
{
    const cv::Size grid(cvCeil(input.width / inputCell), cvCeil(input.height / inputCell));
    cv::Mat out = cv::Mat::zeros(grid, CV_32F);
    cv::Matx23d toView;
    cv::invertAffineTransform(viewToInput, toView);
    for (int row = 0; row < grid.height; ++row)
        for (int column = 0; column < grid.width; ++column) {
            const cv::Point2d at =
                apply(toView, {(column + 0.5) * inputCell, (row + 0.5) * inputCell}) / cell;
            const cv::Point source(cvFloor(at.x), cvFloor(at.y));
            if (!cv::Rect({}, angles.size()).contains(source))
                continue;
            const double angle = angles.at<float>(source) + turn;
            out.at<float>(row, column) =
                static_cast<float>(angle - std::numbers::pi * std::floor(angle / std::numbers::pi));
        }
    return out;
}

} // namespace classify
