/*
 * Reads the ridge period from block spectra and turns it into a resize factor. The most textured
 * central blocks each add a normalised ring spectrum to a shared sum, whose peak gives the period.
 * Large pictures are measured on a reduced copy and the result is converted back; the factor is
 * then snapped to 1 when near it and limited in range and in resulting size.
 */
#include "RidgeScale.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace classify {
namespace {

constexpr int kBlock = 128;
constexpr int kFirstPassSide = 1024;
constexpr int kMaxWorkingSide = 2400;
constexpr double kShortestPeriod = 3.0;
constexpr double kLongestPeriod = 48.0;

// Energy per ring of spatial frequency (ring r: r cycles per block), each block's share.
void addRingEnergy(const cv::Mat &block, const cv::Mat &window, std::vector<double> &rings)
{
    // Shading and the print's own outline would otherwise outweigh the ridges.
    cv::Mat shading;
    cv::GaussianBlur(block, shading, {}, kLongestPeriod / 4);
    cv::Mat spectrum;
    cv::dft((block - shading).mul(window), spectrum, cv::DFT_COMPLEX_OUTPUT);

    std::vector<double> ring(rings.size(), 0.0);
    double total = 0;
    for (int y = 0; y < kBlock; ++y) {
        const int fy = y < kBlock / 2 ? y : y - kBlock;
        const auto *row = spectrum.ptr<cv::Vec2f>(y);
        for (int x = 0; x < kBlock; ++x) {
            const int fx = x < kBlock / 2 ? x : x - kBlock;
            const int r = static_cast<int>(std::lround(std::hypot(fx, fy)));
            const double energy = row[x][0] * row[x][0] + row[x][1] * row[x][1];
            if (r < static_cast<int>(ring.size())) {
                ring[r] += energy;
                total += energy;
            }
        }
    }
    // Dividing by the block's own total gives a faint block the same say as a strong one; a block
    // with no energy is left out.
    if (total > 0)
        for (size_t r = 0; r < ring.size(); ++r)
            rings[r] += r * ring[r] / total; // r evens out the 1/f fall of smudges and edges
}

// The period at the strongest ring, or 0 when no ring stands out.
double peakPeriod(const std::vector<double> &rings)
{
    // Periods of 48 down to 3 pixels become rings 3 to 42. The neighbours read below, 2 to 43 at
    // the widest, therefore stay within the 65 rings.
    const int lo = static_cast<int>(std::ceil(kBlock / kLongestPeriod));
    const int hi = std::min(static_cast<int>(kBlock / kShortestPeriod), kBlock / 2 - 1);
    double total = 0;
    int peak = lo;
    for (int r = lo; r <= hi; ++r) {
        total += rings[r];
        if (rings[r] > rings[peak])
            peak = r;
    }
    const double left = rings[peak - 1], mid = rings[peak], right = rings[peak + 1];
    if (total <= 0 || (left + mid + right) / total < 0.05)
        return 0;
    // A parabola through the peak and its neighbours places it between rings.
    double offset = 0;
    if (const double curve = left - 2 * mid + right; curve < 0)
        offset = std::clamp(0.5 * (left - right) / curve, -0.5, 0.5);
    // Ring r means r cycles across the block, so ring 11 gives 128 / 11, about 11.6 pixels, and a
    // positive offset shortens the period.
    return kBlock / (peak + offset);
}

} // namespace

double estimateRidgePeriod(const cv::Mat &grey)
{
    if (grey.rows < kBlock || grey.cols < kBlock)
        return 0;
    cv::Mat image;
    grey.convertTo(image, CV_32F);
    cv::Mat window;
    cv::createHanningWindow(window, {kBlock, kBlock}, CV_32F);

    // The print is usually near the middle; card text and lines are usually not.
    struct Candidate {
        cv::Rect rect;
        double variance;
    };
    std::vector<Candidate> candidates;
    const int stride = kBlock / 2;
    // Blocks overlap by half and may reach up to 32 pixels past the central two thirds.
    for (int y = grey.rows / 6; y + kBlock <= grey.rows * 5 / 6 + stride / 2; y += stride)
        for (int x = grey.cols / 6; x + kBlock <= grey.cols * 5 / 6 + stride / 2; x += stride) {
            // That overshoot can leave a small picture, so the block is pushed back: at a width of
            // 150, x = 25 becomes 22.
            const cv::Rect rect(std::min(x, grey.cols - kBlock), std::min(y, grey.rows - kBlock),
                                kBlock, kBlock);
            cv::Scalar mean, deviation;
            cv::meanStdDev(image(rect), mean, deviation);
            candidates.push_back({rect, deviation[0] * deviation[0]});
        }
    if (candidates.empty())
        candidates.push_back(
            {cv::Rect((grey.cols - kBlock) / 2, (grey.rows - kBlock) / 2, kBlock, kBlock), 1.0});
    std::sort(candidates.begin(), candidates.end(),
              [](const auto &a, const auto &b) { return a.variance > b.variance; });
    // The sort put the highest variance first, so at most the 12 most textured blocks remain.
    candidates.resize(std::min<size_t>(candidates.size(), 12));

    std::vector<double> rings(kBlock / 2 + 1, 0.0);
    for (const auto &c : candidates)
        if (c.variance > 4.0)
            addRingEnergy(image(c.rect), window, rings);
    return peakPeriod(rings);
}

double workingScale(const cv::Mat &grey)
{
    const int side = std::max(grey.rows, grey.cols);
    if (side <= 0)
        return 1;
    const double firstPass = std::min(1.0, double(kFirstPassSide) / side);
    cv::Mat small = grey;
    if (firstPass < 1)
        cv::resize(grey, small, {}, firstPass, firstPass, cv::INTER_AREA);
    const double period = estimateRidgePeriod(small);
    // The period is in pixels of the reduced copy, hence the firstPass factor. For a side of 4096,
    // firstPass is 0.25; a period of 23 there is 92 in the input, and the scale 11.5 * 0.25 / 23 =
    // 0.125. With no period found, the picture is brought to the first pass's size instead.
    double scale = period > 0 ? kWorkingRidgePeriod * firstPass / period : firstPass;
    // Close enough is left alone, so cards are analysed exactly as scanned.
    if (scale > 0.6 && scale < 1.6)
        scale = 1;
    scale = std::clamp(scale, 1.0 / 32, 2.0);
    // Applied last, so the size limit wins over the steps above: a side of 3000 with scale 1 still
    // shrinks to 0.8.
    return std::min(scale, double(kMaxWorkingSide) / side);
}

WorkingPicture atWorkingScale(const cv::Mat &grey)
{
    // At scale 1 no pixels are copied: the image shares the caller's data, and a write to one
    // shows in the other.
    WorkingPicture working{grey, workingScale(grey)};
    if (working.scale != 1)
        cv::resize(grey, working.image, {}, working.scale, working.scale,
                   working.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    return working;
}

} // namespace classify
