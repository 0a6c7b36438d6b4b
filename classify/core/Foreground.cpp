/*
 * Marks the cells of a picture that hold print, by testing the smoothed structure tensor of each
 * cell for strength and for one clear direction. Cells that pass are joined and thinned by
 * morphology, cut down to one region and have their small holes filled. A second step shrinks such
 * a mask, so that callers can stay away from its ragged edge.
 */
#include "Foreground.h"

#include "Quantile.h"
#include "Regions.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace classify {
namespace {

// Fills the small holes (smudges, pores, white creases) but not the big ones, which are
// paper ringed by card lines rather than print.
cv::Mat fillSmallHoles(const cv::Mat &mask)
{
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask == 0, labels, stats, centroids, 4);
    // A hole counts as small up to a sixteenth of the mask's area: with 2,400 mask cells, 150 or
    // fewer.
    const int small = cv::countNonZero(mask) / 16;
    cv::Mat filled = mask.clone();
    // Label 0 is the mask itself, since the labelled picture is its inverse; the holes start at 1.
    for (int i = 1; i < count; ++i) {
        // Empty area reaching the picture's border is surroundings, not a hole, whatever its size.
        const int *s = stats.ptr<int>(i);
        const bool touchesEdge = s[cv::CC_STAT_LEFT] == 0 || s[cv::CC_STAT_TOP] == 0 ||
                                 s[cv::CC_STAT_LEFT] + s[cv::CC_STAT_WIDTH] == mask.cols ||
                                 s[cv::CC_STAT_TOP] + s[cv::CC_STAT_HEIGHT] == mask.rows;
        if (!touchesEdge && s[cv::CC_STAT_AREA] <= small)
            filled.setTo(255, labels == i);
    }
    return filled;
}

} // namespace

cv::Mat foregroundCells(const CellTensors &tensors)
{
    // Pooling over 3 x 3 cells comes before the coherence, so that a cell scores high when its
    // neighbours share its direction; a lone edge cell is diluted.
    cv::Mat gxx, gyy, gxy;
    const cv::Size window(3, 3);
    cv::blur(tensors.gxx, gxx, window);
    cv::blur(tensors.gyy, gyy, window);
    cv::blur(tensors.gxy, gxy, window);
    cv::Mat energy = gxx + gyy;
    cv::Mat difference = gxx - gyy;
    cv::Mat anisotropy;
    cv::sqrt(difference.mul(difference) + 4 * gxy.mul(gxy), anisotropy);
    cv::Mat coherence = anisotropy / (energy + 1e-3f);

    const float strong =
        quantile(std::vector<float>(energy.begin<float>(), energy.end<float>()), 0.95);
    cv::Mat mask = (energy > 0.08f * strong) & (coherence > 0.2f);
    // The energy threshold is relative, so in a nearly blank picture faint noise would pass it;
    // this absolute floor returns an empty mask instead.
    if (strong <= 1.0f)
        return cv::Mat::zeros(mask.size(), CV_8U);

    const auto disc = [](int size) {
        return cv::getStructuringElement(cv::MORPH_ELLIPSE, {size, size});
    };
    // Closing goes first to bridge one-cell gaps; opening first would eat print that is merely
    // broken. The opening then drops strokes thinner than its disc.
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, disc(3));
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, disc(5));
    return fillSmallHoles(largestComponent(mask));
}

cv::Mat innerCells(const cv::Mat &foreground, int margin)
{
    cv::Mat inner;
    // The zero border makes cells beyond the grid count as off the print, so a print cut by the
    // picture's edge loses its margin there too.
    cv::erode(foreground, inner,
              cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * margin + 1, 2 * margin + 1}),
              {-1, -1}, 1, cv::BORDER_CONSTANT, 0);
    return inner;
}

} // namespace classify
