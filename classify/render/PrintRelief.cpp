#include "PrintRelief.h"

#include "Quantile.h"
#include "Regions.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace classify::render {
namespace {

constexpr double kCardRidgePeriod = 10.0;    // pixels between ridges on a 500 ppi card
constexpr double kLeastInkDarkening = 20;    // grey levels below the paper on the faintest print
constexpr float kLeastRidgeContrast = 0.04f; // ink's local deviation on the faintest prints

cv::Mat localDeviation(const cv::Mat &image, double sigma)
{
    cv::Mat mean, meanOfSquares;
    cv::GaussianBlur(image, mean, {}, sigma);
    cv::GaussianBlur(image.mul(image), meanOfSquares, {}, sigma);
    cv::Mat variance = cv::max(meanOfSquares - mean.mul(mean), 0);
    cv::Mat deviation;
    cv::sqrt(variance, deviation);
    return deviation;
}

// The grey level that a fifth of the card is brighter than: clean paper.
double paperLevel(const cv::Mat &smooth)
{
    return quantile(std::vector<uchar>(smooth.begin<uchar>(), smooth.end<uchar>()), 0.8);
}

// The print is darker on the whole than the paper, however lightly it is inked, and the
// paper is most of the card, so its brighter fifth sets the bar. The print's ridges keep out
// solid dark bars, and card lines, printed names and handwriting are thin, so opening with a
// disc wider than a stroke takes them away.
cv::Mat printArea(const cv::Mat &printGrey, const cv::Mat &ink)
{
    cv::Mat smooth, dark;
    cv::GaussianBlur(printGrey, smooth, {}, kCardRidgePeriod / 2);
    dark = smooth < paperLevel(smooth) - kLeastInkDarkening;
    dark &= localDeviation(ink, 6) > kLeastRidgeContrast;
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {31, 31});
    // Opened first, so card lines and writing are gone before closing could join them on.
    cv::morphologyEx(dark, dark, cv::MORPH_OPEN, disc);
    cv::morphologyEx(dark, dark, cv::MORPH_CLOSE, disc);
    cv::Mat area = largestComponent(dark);
    // Pale patches inside the print are skin all the same.
    std::vector<std::vector<cv::Point>> outline;
    cv::findContours(area.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::drawContours(area, outline, -1, 255, cv::FILLED);
    return area;
}

} // namespace

PrintRelief printRelief(const cv::Mat &printGrey)
{
    PrintRelief relief;
    cv::Mat ink;
    printGrey.convertTo(ink, CV_32F, -1.0 / 255, 1.0);

    relief.area = printArea(printGrey, ink);
    relief.bounds = cv::boundingRect(relief.area);
    const cv::Moments moments = cv::moments(relief.area, true);
    if (moments.m00 > 0)
        relief.centre = {moments.m10 / moments.m00, moments.m01 / moments.m00};

    // Cards are inked unevenly: each place is brought to the same ridge contrast.
    cv::Mat mean;
    cv::GaussianBlur(ink, mean, {}, 8);
    cv::Mat height = (ink - mean) / (2 * localDeviation(ink, 8) + 0.05f);
    height = cv::min(cv::max(height, -1), 1);
    cv::GaussianBlur(height, height, {}, 0.8);
    relief.height = cv::Mat::zeros(ink.size(), CV_32F);
    height.copyTo(relief.height, relief.area);
    return relief;
}

} // namespace classify::render
