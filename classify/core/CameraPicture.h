#pragma once
// Cards are grey scans no larger than kLargestCardSide; a picture larger than that, or in
// colour, is a camera's photo of a finger, however close its ridges are to a card's, and is
// searched for its fingertip as one.

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>

namespace classify {

inline constexpr int kLargestCardSide = 1200;

inline bool largerThanCard(std::uint64_t width, std::uint64_t height)
{
    return std::max(width, height) > std::uint64_t(kLargestCardSide);
}

// picture: as decoded, CV_8UC3 (BGR) or CV_8UC1. True when it is larger than a card either
// way, or a fair share of it shows colour, as skin, a desk or a coloured cloth do.
bool knownPhoto(const cv::Mat &picture);

} // namespace classify
