/*
 * Turns a picture into averaged gradient products per cell, then those products into one ridge
 * angle per cell. The products are kept as tensors because opposite gradients on the two flanks of
 * a ridge would cancel if averaged directly, while their products add up.
 */
#include "OrientationField.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace classify {

CellTensors cellTensors(const cv::Mat &working)
{
    // Integer division drops the remainder: 100 pixels give 12 cells, covering 96.
    const cv::Size cells(working.cols / kCell, working.rows / kCell);
    const cv::Mat whole = working(cv::Rect(0, 0, cells.width * kCell, cells.height * kCell));
    cv::Mat gx, gy;
    cv::Sobel(whole, gx, CV_32F, 1, 0, 3);
    cv::Sobel(whole, gy, CV_32F, 0, 1, 3);
    CellTensors t;
    // INTER_AREA with a whole-number factor averages each cell exactly.
    cv::resize(gx.mul(gx), t.gxx, cells, 0, 0, cv::INTER_AREA);
    cv::resize(gy.mul(gy), t.gyy, cells, 0, 0, cv::INTER_AREA);
    cv::resize(gx.mul(gy), t.gxy, cells, 0, 0, cv::INTER_AREA);
    return t;
}

cv::Mat smoothedOrientation(const CellTensors &tensors, const cv::Mat &mask, double sigma)
{
    // These are the cosine and sine of twice the gradient angle, scaled by its strength, so strong
    // cells outvote faint ones in the blur.
    cv::Mat cosine = tensors.gxx - tensors.gyy;
    cv::Mat sine = 2 * tensors.gxy;
    cv::Mat outside = mask == 0;
    cosine.setTo(0, outside);
    sine.setTo(0, outside);
    cv::GaussianBlur(cosine, cosine, {}, sigma, sigma, cv::BORDER_CONSTANT);
    cv::GaussianBlur(sine, sine, {}, sigma, sigma, cv::BORDER_CONSTANT);

    // Where no print lies within the Gaussian's reach both sums are 0 and the angle comes out as
    // pi/2, so callers must consult the mask.
    cv::Mat angle(cosine.size(), CV_32F);
    for (int y = 0; y < angle.rows; ++y)
        for (int x = 0; x < angle.cols; ++x) {
            // The tensor gives the gradient's direction; ridges run across it.
            double a = 0.5 * std::atan2(sine.at<float>(y, x), cosine.at<float>(y, x)) + CV_PI / 2;
            // Half of atan2 plus pi/2 spans 0 to pi, and pi itself wraps to 0. Vertical ridges
            // have a horizontal gradient, so atan2 gives 0 and the angle is pi/2.
            if (a >= CV_PI)
                a -= CV_PI;
            angle.at<float>(y, x) = static_cast<float>(a);
        }
    return angle;
}

} // namespace classify
