#include "PrintEvidence.h"

#include "Foreground.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace classify {
namespace {

constexpr int kBorderMargin = 5;
constexpr int kMinimumCells = 48; // a print smaller than this many cells is not a print

// Fingers lie tip up on a card, and a rolled print often takes in the next joint below the
// crease, whose ridges make points of their own. Points lower than these many cells under
// the top core belong there and are dropped.
constexpr float kCoreReach = 20;
constexpr float kDeltaReach = 30;

void dropBelowTheCrease(SingularPoints &points)
{
    if (points.cores.empty())
        return;
    float top = points.cores.front().y;
    for (const auto &core : points.cores)
        top = std::min(top, core.y);
    const auto below = [top](float reach) {
        return [top, reach](const cv::Point2f &p) { return p.y > top + reach; };
    };
    std::erase_if(points.cores, below(kCoreReach));
    std::erase_if(points.deltas, below(kDeltaReach));
}

bool plausible(const SingularPoints &points)
{
    return points.cores.size() <= 2 && points.deltas.size() <= 2;
}

bool sameCounts(const SingularPoints &a, const SingularPoints &b)
{
    return a.cores.size() == b.cores.size() && a.deltas.size() == b.deltas.size();
}

// The first level whose points are plausible and survive the next step of smoothing;
// failing that, the first plausible one; failing that, the smoothest.
int chooseLevel(const std::vector<SmoothingLevel> &levels)
{
    for (size_t i = 0; i + 1 < levels.size(); ++i)
        if (plausible(levels[i].points) && sameCounts(levels[i].points, levels[i + 1].points))
            return static_cast<int>(i);
    for (size_t i = 0; i < levels.size(); ++i)
        if (plausible(levels[i].points))
            return static_cast<int>(i);
    return static_cast<int>(levels.size()) - 1;
}

} // namespace

PrintEvidence gatherEvidence(const cv::Mat &working)
{
    PrintEvidence evidence;
    if (working.rows < 4 * kCell || working.cols < 4 * kCell)
        return evidence;

    evidence.tensors = cellTensors(working);
    evidence.foreground = foregroundCells(evidence.tensors);
    evidence.inner = innerCells(evidence.foreground, kBorderMargin);
    if (cv::countNonZero(evidence.foreground) < kMinimumCells)
        return evidence;

    for (const double sigma : kSmoothingSigmas) {
        SmoothingLevel level;
        level.sigma = sigma;
        level.orientation = smoothedOrientation(evidence.tensors, evidence.foreground, sigma);
        level.points = findSingularPoints(level.orientation, evidence.inner);
        dropBelowTheCrease(level.points);
        evidence.levels.push_back(std::move(level));
    }
    evidence.chosen = chooseLevel(evidence.levels);
    return evidence;
}

} // namespace classify
