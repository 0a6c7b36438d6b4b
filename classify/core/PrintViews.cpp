/*
 * Turns the working picture by each listed angle, mirrors every turn, and gathers evidence on
 * both, pairing their features.
 */
#include "PrintViews.h"

#include <opencv2/imgproc.hpp>

namespace classify {
namespace {

cv::Mat turnedBy(const cv::Mat &grey, double degrees)
{
    const cv::Mat rotation =
        cv::getRotationMatrix2D(cv::Point2f(grey.cols / 2.f, grey.rows / 2.f), degrees, 1.0);
    cv::Mat turned;
    // The canvas keeps its size, so repeated edge pixels fill the corners; a black fill would add
    // strong false edges.
    cv::warpAffine(grey, turned, rotation, grey.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return turned;
}

} // namespace

std::vector<PrintView> printViews(const cv::Mat &working, const PrintEvidence &upright)
{
    std::vector<PrintView> views;
    for (const double degrees : kViewTurns) {
        const cv::Mat view = degrees == 0 ? working : turnedBy(working, degrees);
        cv::Mat flipped;
        cv::flip(view, flipped, 1);
        const PrintEvidence own = degrees == 0 ? upright : gatherEvidence(view);
        const PrintEvidence mirrored = gatherEvidence(flipped);
        // A turn counts only when both readings found a print, so the result can be empty.
        if (own.chosen >= 0 && mirrored.chosen >= 0)
            views.push_back({patternFeatures(own), patternFeatures(mirrored)});
    }
    return views;
}

} // namespace classify
