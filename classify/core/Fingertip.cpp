#include "Fingertip.h"

#include "RidgeBlocks.h"
#include "RidgeScale.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace classify {
namespace {

constexpr int kMeasuredSide = 1200;     // pictures are measured at most this large
constexpr int kLeastBlocks = 24;        // a ridged region smaller than this is no print
constexpr double kCardLeastScale = 0.6; // the band RidgeScale leaves alone
constexpr double kCardMostScale = 1.6;

cv::Mat largestComponent(const cv::Mat &mask, int &area)
{
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8);
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (best == 0 || stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA))
            best = i;
    area = best > 0 ? stats.at<int>(best, cv::CC_STAT_AREA) : 0;
    return (labels == best) & mask;
}

float median(std::vector<float> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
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
    return median(inner);
}

// The input cut to the region and resized to the working ridge spacing; outside the
// region (grown by a block) it is flattened to the region's mean, so nothing there reads
// as print.
void cutView(const cv::Mat &grey, const cv::Mat &regionBlocks, double measured, Fingertip &tip)
{
    const double blockSide = kRidgeBlock / measured; // input pixels per block
    const cv::Rect blocks = cv::boundingRect(regionBlocks);
    const cv::Rect grown(blocks.x - 1, blocks.y - 1, blocks.width + 2, blocks.height + 2);
    const cv::Rect cut =
        cv::Rect(cvFloor(grown.x * blockSide), cvFloor(grown.y * blockSide),
                 cvCeil(grown.width * blockSide), cvCeil(grown.height * blockSide)) &
        cv::Rect({}, grey.size());
    tip.origin = cut.tl();
    tip.region = cv::Rect(cvFloor(blocks.x * blockSide), cvFloor(blocks.y * blockSide),
                          cvCeil(blocks.width * blockSide), cvCeil(blocks.height * blockSide)) &
                 cv::Rect({}, grey.size());
    cv::resize(grey(cut), tip.view, {}, tip.scale, tip.scale,
               tip.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);

    cv::Mat grownMask;
    cv::dilate(regionBlocks, grownMask, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    cv::Mat padded = cv::Mat::zeros(regionBlocks.rows + 2, regionBlocks.cols + 2, CV_8U);
    grownMask.copyTo(padded(cv::Rect(1, 1, regionBlocks.cols, regionBlocks.rows)));
    const cv::Rect inPadded(grown.x + 1, grown.y + 1, grown.width, grown.height);
    cv::Mat weight;
    padded(inPadded & cv::Rect({}, padded.size())).convertTo(weight, CV_32F, 1.0 / 255);
    cv::resize(weight, weight, tip.view.size(), 0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(weight, weight, {}, 2 * kWorkingRidgePeriod);
    cv::Mat view;
    tip.view.convertTo(view, CV_32F);
    const double mean = cv::mean(tip.view, weight > 0.5f)[0];
    cv::Mat(view.mul(weight) + mean * (1 - weight)).convertTo(tip.view, CV_8U);
}

} // namespace

Fingertip findFingertip(const cv::Mat &grey)
{
    Fingertip tip;
    if (grey.empty())
        return tip;
    const double measured = std::min(1.0, double(kMeasuredSide) / std::max(grey.cols, grey.rows));
    cv::Mat small = grey;
    if (measured < 1)
        cv::resize(grey, small, {}, measured, measured, cv::INTER_AREA);
    const RidgeBlocks blocks = ridgeBlocks(small);

    cv::Mat ridged;
    cv::morphologyEx(blocks.ridged, ridged, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    int area = 0;
    const cv::Mat region = largestComponent(ridged, area);
    const float period = innerPeriod(region, blocks.period);
    if (area < kLeastBlocks || period <= 0)
        return tip;
    tip.found = true;
    tip.ridgePeriod = period / measured;
    tip.scale = kWorkingRidgePeriod / tip.ridgePeriod;
    if (measured == 1 && tip.scale > kCardLeastScale && tip.scale < kCardMostScale) {
        tip.scale = 1;
        tip.region = cv::Rect({}, grey.size());
        return tip;
    }
    tip.photo = true;
    cutView(grey, region, measured, tip);
    return tip;
}

} // namespace classify
