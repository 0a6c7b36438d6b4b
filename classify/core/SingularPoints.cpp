/*
 * Finds cores and deltas in a field of ridge angles. Each inner cell is classified by the angle's
 * turn round its eight neighbours and marked in one of three masks; touching marks are merged into
 * points, and cores and deltas lying close together are then removed in pairs. Merging has to come
 * first, or one core spread over several cells could cancel several deltas.
 */
#include "SingularPoints.h"

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>

namespace classify {
namespace {

// The ring around a cell, in the order of increasing polar angle (y points down).
const std::array<cv::Point, 8> kRing{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The cell must not lie on the border, since all eight neighbours are read. The steps close a
// loop, so the sum is a multiple of pi, up to rounding.
double poincareSum(const cv::Mat &orientation, int x, int y)
{
    double sum = 0;
    for (size_t i = 0; i < kRing.size(); ++i) {
        const cv::Point a = kRing[i], b = kRing[(i + 1) % kRing.size()];
        double step =
            orientation.at<float>(y + b.y, x + b.x) - orientation.at<float>(y + a.y, x + a.x);
        // Orientations are only defined up to pi: take the smaller turn.
        if (step > CV_PI / 2)
            step -= CV_PI;
        else if (step < -CV_PI / 2)
            step += CV_PI;
        sum += step;
    }
    return sum;
}

// Label 0 is the background, so counting starts at 1. Adding 0.5 moves from cell index to cell
// middle: a lone hit at (3, 5) gives (3.5, 5.5).
std::vector<cv::Point2f> componentMiddles(const cv::Mat &hits, int repeats)
{
    std::vector<cv::Point2f> points;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(hits, labels, stats, centroids, 8);
    for (int i = 1; i < count; ++i)
        for (int r = 0; r < repeats; ++r)
            points.emplace_back(static_cast<float>(centroids.at<double>(i, 0) + 0.5),
                                static_cast<float>(centroids.at<double>(i, 1) + 0.5));
    return points;
}

// A core and a delta this close (in cells) come from a crease or smudge: their turns cancel.
constexpr double kCancellingGap = 5.0;

void dropCancellingPairs(SingularPoints &points)
{
    // The closest pair goes first, then the search starts afresh because erasing shifts the
    // indices. A gap of exactly 5 is kept, and an empty list ends the loop at once.
    for (;;) {
        double closest = kCancellingGap;
        size_t core = 0, delta = 0;
        for (size_t c = 0; c < points.cores.size(); ++c)
            for (size_t d = 0; d < points.deltas.size(); ++d)
                if (const double gap = cv::norm(points.cores[c] - points.deltas[d]);
                    gap < closest) {
                    closest = gap;
                    core = c;
                    delta = d;
                }
        if (closest >= kCancellingGap)
            return;
        points.cores.erase(points.cores.begin() + static_cast<long>(core));
        points.deltas.erase(points.deltas.begin() + static_cast<long>(delta));
    }
}

} // namespace

SingularPoints findSingularPoints(const cv::Mat &orientation, const cv::Mat &inner)
{
    cv::Mat cores = cv::Mat::zeros(orientation.size(), CV_8U);
    cv::Mat deltas = cores.clone();
    cv::Mat centres = cores.clone();
    for (int y = 1; y + 1 < orientation.rows; ++y)
        for (int x = 1; x + 1 < orientation.cols; ++x) {
            if (!inner.at<uchar>(y, x))
                continue;
            const double turns = poincareSum(orientation, x, y) / CV_PI;
            if (std::abs(turns - 1) < 0.5)
                cores.at<uchar>(y, x) = 255;
            else if (std::abs(turns + 1) < 0.5)
                deltas.at<uchar>(y, x) = 255;
            else if (std::abs(turns - 2) < 0.5)
                centres.at<uchar>(y, x) = 255;
        }
    SingularPoints points;
    points.cores = componentMiddles(cores, 1);
    // A whorl's centre turns twice as far as a core, so it is entered as two cores at the same
    // place; a nearby delta cancels just one of them.
    for (const auto &centre : componentMiddles(centres, 2))
        points.cores.push_back(centre);
    points.deltas = componentMiddles(deltas, 1);
    dropCancellingPairs(points);
    return points;
}

} // namespace classify
