#include "FingerOutline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace classify {
namespace {

constexpr double kSoftening = 6;    // pixels of blur that wash out the ridges, not the outline
constexpr double kStep = 4;         // pixels between cross-sections of the finger
constexpr double kEndStretch = 40;  // pixels of axis, in from the frame's edge, read at each end
constexpr double kSideReach = 1.6;  // how far out a side is sought, in half widths
constexpr double kLeastRatio = 1.5; // the hand's end's edges over the tip's end's, at least

bool inside(cv::Point2d p, cv::Size size)
{
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

// How strongly the finger's two sides show, on average, over the last stretch of the axis
// from `centre` toward `way` before it leaves the frame: at each cross-section, the
// strongest edge along the axis on either side of it.
double sideEdges(const cv::Mat &gx, const cv::Mat &gy, cv::Point2d centre, cv::Point2d way,
                 double halfWidth)
{
    const cv::Point2d across(-way.y, way.x);
    double last = 0;
    while (inside(centre + (last + kStep) * way, gx.size()))
        last += kStep;
    double sum = 0;
    int sections = 0;
    for (double t = std::max(0.0, last - kEndStretch); t <= last; t += kStep, ++sections) {
        const cv::Point2d section = centre + t * way;
        double strongest[2] = {0, 0};
        for (double u = -kSideReach * halfWidth; u <= kSideReach * halfWidth; u += 2) {
            const cv::Point2d p = section + u * across;
            if (!inside(p, gx.size()))
                continue;
            const int x = cvFloor(p.x), y = cvFloor(p.y);
            const double edge =
                std::abs(gx.at<float>(y, x) * across.x + gy.at<float>(y, x) * across.y);
            strongest[u > 0] = std::max(strongest[u > 0], edge);
        }
        sum += strongest[0] + strongest[1];
    }
    return sum / sections;
}

} // namespace

int outlineTipSide(const cv::Mat &picture, cv::Point2d centre, cv::Point2d along, double halfWidth)
{
    if (!inside(centre, picture.size()))
        return 0;
    cv::Mat soft, gx, gy;
    cv::GaussianBlur(picture, soft, {}, kSoftening);
    cv::Sobel(soft, gx, CV_32F, 1, 0);
    cv::Sobel(soft, gy, CV_32F, 0, 1);
    const double forward = sideEdges(gx, gy, centre, along, halfWidth);
    const double backward = sideEdges(gx, gy, centre, -along, halfWidth);
    if (std::max(forward, backward) <= kLeastRatio * std::min(forward, backward))
        return 0;
    return forward < backward ? 1 : -1;
}

} // namespace classify
