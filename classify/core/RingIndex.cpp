/*
 * Measures how far the ridge angle turns along a circle of cells. A ring is laid out once as
 * offsets, then set on a centre, where the wrapped angle steps between neighbours are summed. One
 * entry point does this for a single given centre; the other slides rings of several radii over a
 * grid of centres and turns the counts into shares, skipping rings that come back as NaN.
 */
#include "RingIndex.h"

#include <cmath>
#include <vector>

namespace classify {
namespace {

constexpr int kCentreStride = 2; // cells between ring centres

// Turns (in whole turns) of the ridge angle round the ring; NaN when it leaves the print.
double ringTurns(const cv::Mat &orientation, const cv::Mat &foreground,
                 const std::vector<cv::Point> &ring, cv::Point centre)
{
    const cv::Rect cells = cv::Rect(0, 0, orientation.cols, orientation.rows) &
                           cv::Rect(0, 0, foreground.cols, foreground.rows);
    // Every point of the ring is checked before any step reads its angle.
    for (const cv::Point &offset : ring) {
        const cv::Point p = centre + offset;
        if (!cells.contains(p) || !foreground.at<uchar>(p))
            return NAN;
    }
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const cv::Point a = centre + ring[i], b = centre + ring[(i + 1) % ring.size()];
        // Across the wrap, 3.1 to 0.1 gives -3.0, which becomes about +0.14.
        double step = orientation.at<float>(b) - orientation.at<float>(a);
        // Orientations are only defined up to pi: take the smaller turn.
        if (step > CV_PI / 2)
            step -= CV_PI;
        else if (step < -CV_PI / 2)
            step += CV_PI;
        sum += step;
    }
    return sum / (2 * CV_PI);
}

std::vector<cv::Point> ringOffsets(int radius)
{
    // One sample per cell of circumference: radius 4 gives 25. Should rounding repeat a cell, that
    // step adds 0.
    const int samples = std::max(16, cvRound(2 * CV_PI * radius));
    std::vector<cv::Point> ring;
    for (int i = 0; i < samples; ++i) {
        const double angle = 2 * CV_PI * i / samples;
        ring.emplace_back(cvRound(radius * std::cos(angle)), cvRound(radius * std::sin(angle)));
    }
    return ring;
}

} // namespace

double turnsAround(const cv::Mat &orientation, const cv::Mat &foreground, cv::Point centre,
                   int radius)
{
    return ringTurns(orientation, foreground, ringOffsets(radius), centre);
}

RingShares ringShares(const cv::Mat &orientation, const cv::Mat &foreground)
{
    RingShares result;
    for (size_t r = 0; r < kRingRadii.size(); ++r) {
        const int radius = kRingRadii[r];
        const std::vector<cv::Point> ring = ringOffsets(radius);
        int rings = 0, whorls = 0, cores = 0, deltas = 0;
        // Centres stay a radius inside the border, so the ring fits the orientation field.
        for (int y = radius; y + radius < orientation.rows; y += kCentreStride)
            for (int x = radius; x + radius < orientation.cols; x += kCentreStride) {
                const double turns = ringTurns(orientation, foreground, ring, {x, y});
                if (std::isnan(turns))
                    continue;
                ++rings;
                // Wrapped steps round a closed ring sum to a multiple of pi, so turns is a
                // multiple of 0.5 and the limits lie midway between values.
                whorls += turns > 0.75;
                cores += turns > 0.25 && turns <= 0.75;
                deltas += turns < -0.25;
            }
        // With no ring counted the shares stay zero instead of becoming 0/0.
        if (rings > 0)
            result.shares[r] = {float(whorls) / rings, float(cores) / rings, float(deltas) / rings};
    }
    return result;
}

} // namespace classify
