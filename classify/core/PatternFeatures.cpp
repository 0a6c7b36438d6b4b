/*
 * Flattens the evidence about a print into one fixed-length row of numbers. A writer appends
 * values in sequence: singular-point counts per smoothing level, the rules' call, the geometry of
 * cores and deltas, ring measurements, and two grids of mean ridge direction. A value's meaning is
 * its position alone, so the order of the calls is part of the format, and anything trained on
 * these rows depends on it. Evidence that is absent still writes its zeros, which keeps later
 * values in place.
 */
#include "PatternFeatures.h"

#include "PatternRules.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace classify {
namespace {

// The level the orientation pictures come from: smooth enough to ignore creases.
constexpr int kPictureLevel = 2;
constexpr float kGeometryUnit = 10; // cells
constexpr float kFlankGap = 2;      // cells a delta lies beside the cores at least
constexpr float kCorePairGap = 12;  // cells between a whorl's two cores at most

// Appends to the array it was given and holds it by reference, so the array must outlive it.
// Writing past the end throws, through at().
class FeatureWriter {
public:
    explicit FeatureWriter(PatternFeatures &features)
        : m_features(features)
    {
    }
    void add(float value) { m_features.at(m_next++) = value; }
    void addOneHot(size_t value, size_t choices)
    {
        // Values beyond the last choice share it: with 4 choices, 2 gives 0 0 1 0, and both 3 and
        // 5 give 0 0 0 1.
        for (size_t i = 0; i < choices; ++i)
            add(std::min(value, choices - 1) == i ? 1.f : 0.f);
    }
    int written() const { return m_next; }

private:
    PatternFeatures &m_features;
    int m_next = 0;
};

// A whorl's deltas flank its cores; a loop has its one delta on one side.
bool deltasOnBothSides(const SingularPoints &points)
{
    if (points.cores.empty())
        return false;
    // The cores' mean column is the dividing line. With cores at columns 20 and 30 it is 25, so a
    // delta must lie left of 23 or right of 27 to count for a side.
    float middle = 0;
    for (const auto &core : points.cores)
        middle += core.x / static_cast<float>(points.cores.size());
    bool left = false, right = false;
    for (const auto &delta : points.deltas) {
        left = left || delta.x < middle - kFlankGap;
        right = right || delta.x > middle + kFlankGap;
    }
    return left && right;
}

bool closeCorePair(const SingularPoints &points)
{
    // Exactly two cores are required; three or more do not count as a pair, however near they lie.
    return points.cores.size() == 2 && cv::norm(points.cores[1] - points.cores[0]) < kCorePairGap;
}

float unitOffset(float cells)
{
    // Brings cell distances to about the size of the other features and limits outliers: 25 cells
    // become 2.5, while 40 become 3 rather than 4.
    return std::clamp(cells / kGeometryUnit, -3.f, 3.f);
}

void addGeometry(FeatureWriter &out, const SingularPoints &points)
{
    // Offsets are measured from the first core, so without a core the deltas are written as absent
    // even if some were found.
    const bool hasCore = !points.cores.empty();
    for (size_t d = 0; d < 2; ++d) {
        // The flag tells a missing delta from one whose offset happens to be zero, since both
        // write 0 for x and y.
        const bool present = hasCore && points.deltas.size() > d;
        const cv::Point2f offset = present ? points.deltas[d] - points.cores[0] : cv::Point2f();
        out.add(present ? 1.f : 0.f);
        out.add(unitOffset(offset.x));
        out.add(unitOffset(offset.y));
    }
    const bool twoCores = points.cores.size() >= 2;
    out.add(twoCores ? 1.f : 0.f);
    out.add(twoCores ? unitOffset(cv::norm(points.cores[1] - points.cores[0])) : 0.f);
}

// Mean doubled-angle vector over `area` (cells); cells off the print count as zero.
cv::Vec2f meanDirection(const cv::Mat &cosine, const cv::Mat &sine, cv::Rect area)
{
    // Blocks may hang over the grid's edge; the part outside is cut off and the mean is taken over
    // what remains. A block wholly outside gives zero.
    area &= cv::Rect(0, 0, cosine.cols, cosine.rows);
    if (area.empty())
        return {};
    // The length of the mean carries meaning too: near 1 where the block is all print with one
    // direction, shorter where directions disagree or print is missing.
    const double count = area.area();
    return {static_cast<float>(cv::sum(cosine(area))[0] / count),
            static_cast<float>(cv::sum(sine(area))[0] / count)};
}

void addGrid(FeatureWriter &out, const cv::Mat &cosine, const cv::Mat &sine, cv::Point2f topLeft,
             float blockWidth, float blockHeight, int blocks)
{
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            // Both corners are rounded from the same formula, so one block's far edge is the next
            // one's near edge and the blocks tile without gap or overlap. A box 20 cells wide cut
            // in 6 has its edges at 0, 3, 7, 10, 13, 17 and 20.
            const cv::Point corner(cvRound(topLeft.x + bx * blockWidth),
                                   cvRound(topLeft.y + by * blockHeight));
            const cv::Point far(cvRound(topLeft.x + (bx + 1) * blockWidth),
                                cvRound(topLeft.y + (by + 1) * blockHeight));
            const cv::Vec2f v = meanDirection(cosine, sine, cv::Rect(corner, far));
            out.add(v[0]);
            out.add(v[1]);
        }
}

} // namespace

PatternFeatures patternFeatures(const PrintEvidence &evidence)
{
    PatternFeatures features{};
    FeatureWriter out(features);
    for (const SmoothingLevel &level : evidence.levels) {
        out.addOneHot(level.points.cores.size(), 4);
        out.addOneHot(level.points.deltas.size(), 4);
        out.add(deltasOnBothSides(level.points) ? 1.f : 0.f);
        out.add(closeCorePair(level.points) ? 1.f : 0.f);
    }
    // The rules, the geometry and the anchor below use the chosen level, while the orientation
    // pictures come from the fixed picture level.
    const SingularPoints &points = evidence.levels.at(evidence.chosen).points;
    out.addOneHot(static_cast<size_t>(patternByRules(points)), kCallFeatures);
    addGeometry(out, points);
    for (const auto &shares :
         ringShares(evidence.levels.at(kPictureLevel).orientation, evidence.foreground).shares)
        for (const float share : shares)
            out.add(share);

    const cv::Mat &angle = evidence.levels.at(kPictureLevel).orientation;
    // Doubled angles let directions just above 0 and just below pi average correctly. Cells off
    // the print stay at zero and so add no direction.
    cv::Mat cosine = cv::Mat::zeros(angle.size(), CV_32F), sine = cosine.clone();
    for (int y = 0; y < angle.rows; ++y)
        for (int x = 0; x < angle.cols; ++x)
            if (evidence.foreground.at<uchar>(y, x)) {
                cosine.at<float>(y, x) = std::cos(2 * angle.at<float>(y, x));
                sine.at<float>(y, x) = std::sin(2 * angle.at<float>(y, x));
            }

    const cv::Rect box = cv::boundingRect(evidence.foreground);
    addGrid(out, cosine, sine, cv::Point2f(box.tl()), float(box.width) / kPrintGrid,
            float(box.height) / kPrintGrid, kPrintGrid);

    // Each print cell counts as 1, making this the plain centroid, the anchor when there is no
    // core. The max() avoids dividing by zero on an empty mask.
    const cv::Moments m = cv::moments(evidence.foreground, true);
    const bool hasCore = !points.cores.empty();
    cv::Point2f anchor(float(m.m10 / std::max(m.m00, 1.0)), float(m.m01 / std::max(m.m00, 1.0)));
    if (hasCore) {
        // Between a whorl's two cores, on a loop's core.
        anchor = {};
        for (const auto &core : points.cores)
            anchor += core / static_cast<float>(points.cores.size());
    }
    const cv::Mat &pictureAngle = evidence.levels.at(kPictureLevel).orientation;
    for (const int radius : kCoreRingRadii) {
        const double turns =
            turnsAround(pictureAngle, evidence.foreground, cv::Point(anchor), radius);
        // A ring that could not be measured is NaN, which must not reach the features; the flag
        // before the value sets it apart from a measured turn of 0.
        out.add(std::isnan(turns) ? 0.f : 1.f);
        out.add(std::isnan(turns) ? 0.f : static_cast<float>(turns));
    }
    // Half the grid's side, 7 blocks of 5 cells, is 17.5 cells, which puts the anchor in the
    // middle of the centre block.
    const float half = kCoreGrid * kCoreBlock / 2.f;
    addGrid(out, cosine, sine, anchor - cv::Point2f(half, half), kCoreBlock, kCoreBlock, kCoreGrid);
    out.add(hasCore ? 1.f : 0.f);
    // Catches a feature added or removed here without the matching change to the header's count,
    // which would otherwise leave trailing zeros.
    CV_Assert(out.written() == kFeatureCount);
    return features;
}

} // namespace classify
