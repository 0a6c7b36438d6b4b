/*
 * Labels the regions of a mask and redraws the one with the most pixels alone.
 */
#include "Regions.h"

#include <opencv2/imgproc.hpp>

namespace classify {

cv::Mat largestComponent(const cv::Mat &mask, int *area)
{
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8);
    // Label 0 is the background, so here it means "none yet"; on equal areas the lower label
    // stays.
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (best == 0 || stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA))
            best = i;
    if (area)
        *area = best > 0 ? stats.at<int>(best, cv::CC_STAT_AREA) : 0;
    cv::Mat only = cv::Mat::zeros(mask.size(), CV_8U);
    if (best > 0)
        only.setTo(255, labels == best);
    return only;
}

} // namespace classify
