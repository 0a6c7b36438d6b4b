#include "Crease.h"

#include "Quantile.h"
#include "RidgeScale.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <utility>
#include <vector>

namespace classify {
namespace {

constexpr double kHighestShare = 0.4; // the crease lies below this share of the region's length
constexpr double kLeastDepth = 4.0;   // its dip, in robust deviations of the profile
// A finger turned up to 30 degrees is left so; its crease slants as much, and bows.
constexpr double kCreaseSlants[] = {-30, -20, -10, 0, 10, 20, 30};

struct Profile {
    std::vector<int> rows; // of the view's centre column that each value belongs to
    std::vector<double> values;
};

// The mean of `smooth` along lines slanted by `slope` (rows per column) across the region,
// one value per line.
Profile slantedProfile(const cv::Mat &smooth, const cv::Mat &weight, double slope)
{
    const int reach = static_cast<int>(std::ceil(std::abs(slope) * smooth.cols / 2));
    // How far each column's line lies below the centre column's, the same on every row.
    std::vector<int> drop(smooth.cols);
    for (int x = 0; x < smooth.cols; ++x)
        drop[x] = cvRound(slope * (x - smooth.cols / 2.0));
    std::vector<double> sum(smooth.rows + 2 * reach, 0.0), count(sum.size(), 0.0);
    for (int y = 0; y < smooth.rows; ++y) {
        const float *w = weight.ptr<float>(y);
        const float *s = smooth.ptr<float>(y);
        for (int x = 0; x < smooth.cols; ++x)
            if (w[x] > 0.5f) {
                const int line = reach + y - drop[x];
                sum[line] += s[x];
                count[line] += 1;
            }
    }
    Profile profile;
    for (size_t i = 0; i < sum.size(); ++i)
        // Lines that cross little of the region are its ragged ends.
        if (count[i] > 4 * kWorkingRidgePeriod) {
            profile.rows.push_back(static_cast<int>(i) - reach);
            profile.values.push_back(sum[i] / count[i]);
        }
    return profile;
}

struct Dip {
    int row = -1;     // where its line crosses the view's centre column
    double depth = 0; // in robust deviations of the profile about its trend
    double slope = 0;
};

Dip deepestDip(const Profile &profile)
{
    Dip found;
    if (profile.values.size() < 20 * kWorkingRidgePeriod)
        return found;
    cv::Mat line(profile.values, true), trend;
    cv::GaussianBlur(line, trend, {1, 0}, 0, 3 * kWorkingRidgePeriod);
    cv::Mat dip = line - trend;
    std::vector<double> magnitudes(dip.begin<double>(), dip.end<double>());
    for (auto &m : magnitudes)
        m = std::abs(m);
    const double spread = 1.4826 * median(std::move(magnitudes)) + 1e-3;
    // The region's own end, where the smoothing reaches past it, is no crease.
    const int last = static_cast<int>(profile.values.size() - 3 * kWorkingRidgePeriod);
    for (int i = static_cast<int>(kHighestShare * profile.values.size()); i < last; ++i)
        if (-dip.at<double>(i) / spread > found.depth)
            found = {profile.rows[i], -dip.at<double>(i) / spread, 0};
    return found;
}

} // namespace

bool cutAtCrease(const cv::Mat &view, cv::Mat &weight)
{
    // Half a ridge period of smoothing wipes out ridges, even those that run along the
    // crease below the joint, and keeps the wider fold.
    cv::Mat smooth;
    view.convertTo(smooth, CV_32F);
    cv::GaussianBlur(smooth, smooth, {}, 0.6 * kWorkingRidgePeriod);
    Dip best;
    for (const double degrees : kCreaseSlants) {
        const double slope = std::tan(degrees * CV_PI / 180);
        Dip dip = deepestDip(slantedProfile(smooth, weight, slope));
        dip.slope = slope;
        if (dip.depth > best.depth)
            best = dip;
    }
    if (best.depth <= kLeastDepth)
        return false;
    for (int y = 0; y < weight.rows; ++y) {
        float *w = weight.ptr<float>(y);
        for (int x = 0; x < weight.cols; ++x)
            if (y - best.slope * (x - weight.cols / 2.0) > best.row)
                w[x] = 0;
    }
    return true;
}

} // namespace classify
