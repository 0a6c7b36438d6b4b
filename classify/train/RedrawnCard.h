#pragma once
// A card print as it might have lain on another scan: turned by up to 20 degrees either way,
// scaled by 0.9 to 1.1 and shifted by up to 40 pixels, on white, the card's size kept. The
// card network also learns such redrawn cards, whose fields are measured afresh, so that it
// sees the ridges of a turned print as the field code sees them, not only a turned field.

#include <opencv2/core.hpp>

#include <random>

namespace classify::train {

cv::Mat redrawnCard(const cv::Mat &grey, std::mt19937 &random);

} // namespace classify::train
