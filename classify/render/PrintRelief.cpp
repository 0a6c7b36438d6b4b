#include "PrintRelief.h"

#include "Regions.h"

#include <opencv2/imgproc.hpp>

namespace classify::render {
namespace {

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

} // namespace

PrintRelief printRelief(const cv::Mat &printGrey)
{
    PrintRelief relief;
    cv::Mat ink;
    printGrey.convertTo(ink, CV_32F, -1.0 / 255, 1.0);

    cv::Mat textured = localDeviation(ink, 6) > 0.12f;
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {31, 31});
    // Opened first, so card lines and writing are gone before closing could join them on.
    cv::morphologyEx(textured, textured, cv::MORPH_OPEN, disc);
    cv::morphologyEx(textured, textured, cv::MORPH_CLOSE, disc);
    cv::morphologyEx(textured, textured, cv::MORPH_OPEN, disc);
    relief.area = largestComponent(textured);
    // Faint patches inside the print are skin all the same.
    std::vector<std::vector<cv::Point>> outline;
    cv::findContours(relief.area.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::drawContours(relief.area, outline, -1, 255, cv::FILLED);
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
