/*
 * Cuts a grey picture into blocks and judges each on two signs: energy gathered around one peak of
 * its spectrum, and gradients that share a direction. Shading is taken off first, and both are
 * measured on what remains. Coherence is computed for the whole grid at once, the spectrum block
 * by block over overlapping windows, and a block is marked ridged only when both reach their
 * thresholds.
 */
#include "RidgeBlocks.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace classify {
namespace {

constexpr int kWindow = 2 * kRidgeBlock;
constexpr int kLowestRing = 2;   // 32 pixels
constexpr int kHighestRing = 21; // 3 pixels
constexpr float kLeastPeakShare = 0.3f;
constexpr float kLeastCoherence = 0.25f;
constexpr float kLeastContrast = 1.5f; // grey levels: below it a block is blank

struct Spectrum {
    float period = 0;
    float peakShare = 0;
};

// The ring of the spectrum each frequency of a window falls on, rounded.
cv::Mat ringOfFrequency()
{
    cv::Mat ring(kWindow, kWindow, CV_32S);
    for (int y = 0; y < kWindow; ++y) {
        // The transform stores negative frequencies in the upper half: index 63 of 64 stands for
        // -1, so it falls on ring 1, not 63.
        const int fy = y < kWindow / 2 ? y : y - kWindow;
        for (int x = 0; x < kWindow; ++x) {
            const int fx = x < kWindow / 2 ? x : x - kWindow;
            ring.at<int>(y, x) = static_cast<int>(std::lround(std::hypot(fx, fy)));
        }
    }
    return ring;
}

Spectrum blockSpectrum(const cv::Mat &window, const cv::Mat &hann, const cv::Mat &ring)
{
    cv::Mat spectrum;
    cv::dft(window.mul(hann), spectrum, cv::DFT_COMPLEX_OUTPUT);
    std::vector<double> rings(kWindow / 2 + 1, 0.0);
    for (int y = 0; y < kWindow; ++y) {
        const auto *row = spectrum.ptr<cv::Vec2f>(y);
        const int *rowRing = ring.ptr<int>(y);
        for (int x = 0; x < kWindow; ++x) {
            const int r = rowRing[x];
            // Corner frequencies reach hypot(32, 32), about ring 45, past the last ring kept, and
            // are skipped. The factor r lifts the finer rings against the coarse ones, where
            // smooth shading puts most of its energy.
            if (r < static_cast<int>(rings.size()))
                rings[r] += r * (row[x][0] * row[x][0] + row[x][1] * row[x][1]);
        }
    }
    double total = 0;
    int peak = kLowestRing;
    // Runs over rings 1 to 23, wider than the peak search, so both neighbours of a peak are part
    // of the total and the share cannot exceed 1.
    for (int r = kLowestRing - 1; r <= kHighestRing + 2; ++r)
        total += rings[r];
    for (int r = kLowestRing; r <= kHighestRing; ++r)
        if (rings[r] > rings[peak])
            peak = r;
    Spectrum found;
    // A peak on the lowest ring is the slope of an edge or of shading, not a period.
    if (total <= 0 || peak == kLowestRing)
        return found;
    const double left = rings[peak - 1], mid = rings[peak], right = rings[peak + 1];
    found.peakShare = static_cast<float>((left + mid + right) / total);
    double offset = 0;
    // A parabola through the three rings places the peak between them. With 2, 6 and 4 the curve
    // is -6 and the offset 1/6, so a peak at ring 8 gives 64 / 8.17, about 7.8 pixels.
    if (const double curve = left - 2 * mid + right; curve < 0)
        offset = std::clamp(0.5 * (left - right) / curve, -0.5, 0.5);
    found.period = static_cast<float>(kWindow / (peak + offset));
    return found;
}

} // namespace

RidgeBlocks ridgeBlocks(const cv::Mat &grey)
{
    RidgeBlocks blocks;
    const cv::Size grid(grey.cols / kRidgeBlock, grey.rows / kRidgeBlock);
    blocks.period = cv::Mat::zeros(grid, CV_32F);
    blocks.peakShare = cv::Mat::zeros(grid, CV_32F);
    blocks.coherence = cv::Mat::zeros(grid, CV_32F);
    blocks.contrast = cv::Mat::zeros(grid, CV_32F);
    blocks.ridged = cv::Mat::zeros(grid, CV_8U);
    if (grid.empty())
        return blocks;

    // Shading and the finger's own outline would otherwise outweigh the ridges.
    cv::Mat image, shading;
    grey.convertTo(image, CV_32F);
    cv::GaussianBlur(image, shading, {}, 8);
    cv::Mat detail = image - shading;

    cv::Mat gx, gy;
    cv::Sobel(detail, gx, CV_32F, 1, 0);
    cv::Sobel(detail, gy, CV_32F, 0, 1);
    // Pixels beyond the last whole block are left out, so each grid cell averages exactly 32 by 32
    // pixels: a width of 100 gives 3 blocks over 96 pixels.
    const cv::Rect covered(0, 0, grid.width * kRidgeBlock, grid.height * kRidgeBlock);
    cv::Mat gxx, gyy, gxy;
    cv::resize(gx.mul(gx)(covered), gxx, grid, 0, 0, cv::INTER_AREA);
    cv::resize(gy.mul(gy)(covered), gyy, grid, 0, 0, cv::INTER_AREA);
    cv::resize(gx.mul(gy)(covered), gxy, grid, 0, 0, cv::INTER_AREA);
    cv::Mat anisotropy;
    cv::sqrt((gxx - gyy).mul(gxx - gyy) + 4 * gxy.mul(gxy), anisotropy);
    // The small term keeps a flat block, whose gradients are all zero, from dividing by zero.
    blocks.coherence = anisotropy / (gxx + gyy + 1e-3f);

    cv::Mat padded;
    // Half a block of margin centres each window on its block and keeps the windows of the outer
    // blocks inside the picture.
    cv::copyMakeBorder(detail, padded, kRidgeBlock / 2, kRidgeBlock / 2, kRidgeBlock / 2,
                       kRidgeBlock / 2, cv::BORDER_REFLECT);
    cv::Mat hann;
    cv::createHanningWindow(hann, {kWindow, kWindow}, CV_32F);
    static const cv::Mat ring = ringOfFrequency();
    for (int by = 0; by < grid.height; ++by)
        for (int bx = 0; bx < grid.width; ++bx) {
            const cv::Mat window =
                padded(cv::Rect(bx * kRidgeBlock, by * kRidgeBlock, kWindow, kWindow));
            cv::Scalar mean, deviation;
            cv::meanStdDev(window, mean, deviation);
            blocks.contrast.at<float>(by, bx) = static_cast<float>(deviation[0]);
            if (deviation[0] < kLeastContrast)
                continue;
            const Spectrum spectrum = blockSpectrum(window, hann, ring);
            blocks.period.at<float>(by, bx) = spectrum.period;
            blocks.peakShare.at<float>(by, bx) = spectrum.peakShare;
            if (spectrum.peakShare >= kLeastPeakShare &&
                blocks.coherence.at<float>(by, bx) >= kLeastCoherence)
                blocks.ridged.at<uchar>(by, bx) = 255;
        }
    return blocks;
}

} // namespace classify
