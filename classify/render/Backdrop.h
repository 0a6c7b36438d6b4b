#pragma once
// What lies behind the finger and what the camera adds: a desk or dark cloth with the
// finger's soft shadow, light that is brighter at the top and uneven, blur, sensor noise.

#include "PhotoStyle.h"

namespace classify::render {

// CV_32FC1 of `size`, about 1: the backdrop's brightness, to be tinted with
// `style.backdropColour`.
cv::Mat backdrop(cv::Size size, const PhotoStyle &style, cv::RNG &rng);

// Darkens `backdrop` under the finger's soft shadow, cast away from the light; `alpha` is the
// finger's outline in the frame, CV_8UC1, 255 on the finger.
void castShadow(cv::Mat &backdrop, const cv::Mat &alpha, const PhotoStyle &style);

// CV_32FC1 of `size`, about 1: the light's fall over the picture.
cv::Mat lightField(cv::Size size, const PhotoStyle &style, cv::RNG &rng);

// Blur, noise and JPEG coding of the finished picture (CV_8UC3): the JPEG file's bytes.
std::vector<uchar> throughCamera(const cv::Mat &picture, const PhotoStyle &style, cv::RNG &rng);

} // namespace classify::render
