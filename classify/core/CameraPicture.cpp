#include "CameraPicture.h"

#include <algorithm>

namespace classify {
namespace {

constexpr int kColourful = 20;       // channel spread of a coloured pixel; a grey scan's is 0-3
constexpr double kLeastShare = 0.05; // of the pixels looked at
constexpr int kStep = 4;             // every fourth pixel both ways is plenty

bool showsColour(const cv::Mat &picture)
{
    if (picture.type() != CV_8UC3)
        return false;
    long looked = 0, coloured = 0;
    for (int y = 0; y < picture.rows; y += kStep) {
        const auto *row = picture.ptr<cv::Vec3b>(y);
        for (int x = 0; x < picture.cols; x += kStep) {
            const cv::Vec3b &p = row[x];
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            coloured += spread >= kColourful;
            ++looked;
        }
    }
    return coloured >= kLeastShare * double(looked);
}

} // namespace

bool knownPhoto(const cv::Mat &picture)
{
    return largerThanCard(std::uint64_t(picture.cols), std::uint64_t(picture.rows)) ||
           showsColour(picture);
}

} // namespace classify
