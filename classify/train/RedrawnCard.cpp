/*
 * Draws one random turn, scale and shift from the caller's generator and applies them in a single
 * warp, so the card is interpolated only once.
 */
#include "RedrawnCard.h"

#include <opencv2/imgproc.hpp>

namespace classify::train {

cv::Mat redrawnCard(const cv::Mat &grey, std::mt19937 &random)
{
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Each draw advances the shared generator, so reordering these four changes every card a seed
    // gives.
    const double turn = uniform(-20, 20);
    const double scale = uniform(0.9, 1.1);
    const double shiftX = uniform(-40, 40);
    const double shiftY = uniform(-40, 40);
    const cv::Point2f middle((grey.cols - 1) / 2.0f, (grey.rows - 1) / 2.0f);
    cv::Mat move = cv::getRotationMatrix2D(middle, turn, scale);
    // Added after scaling, so the shift is in output pixels: 40 moves the middle by 40 even at
    // scale 1.1.
    move.at<double>(0, 2) += shiftX;
    move.at<double>(1, 2) += shiftY;
    cv::Mat out;
    cv::warpAffine(grey, out, move, grey.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255));
    return out;
}

} // namespace classify::train
