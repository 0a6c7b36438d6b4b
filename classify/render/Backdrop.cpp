#include "Backdrop.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

namespace classify::render {
namespace {

// Smooth random variation about 0 with a standard deviation near 1, `cells` across.
cv::Mat lowFrequency(cv::Size size, cv::Size cells, cv::RNG &rng)
{
    cv::Mat coarse(cells, CV_32F);
    rng.fill(coarse, cv::RNG::NORMAL, 0, 1);
    cv::Mat smooth;
    cv::resize(coarse, smooth, size, 0, 0, cv::INTER_CUBIC);
    return smooth;
}

} // namespace

cv::Mat backdrop(cv::Size size, const PhotoStyle &style, cv::RNG &rng)
{
    cv::Mat shading = 1 + 0.08 * lowFrequency(size, {4, 3}, rng);
    cv::Mat texture;
    if (style.backdrop == Backdrop::Desk) {
        // Wood or laminate: grain drawn out along one direction.
        texture = 0.025 * lowFrequency(size, {6, std::max(8, size.height / 12)}, rng);
    } else {
        // Cloth: a fine weave and soft folds.
        cv::Mat weave(size, CV_32F);
        rng.fill(weave, cv::RNG::NORMAL, 0, 0.08);
        cv::GaussianBlur(weave, weave, {}, 1.0);
        texture = weave + 0.25 * lowFrequency(size, {5, 4}, rng);
    }
    cv::Mat level = shading + texture;
    std::vector<cv::Mat> channels(3);
    for (int c = 0; c < 3; ++c)
        channels[c] = level * style.backdropColour[c];
    cv::Mat picture;
    cv::merge(channels, picture);
    return picture;
}

void castShadow(cv::Mat &background, const cv::Mat &alpha, const PhotoStyle &style)
{
    const double side = std::min(alpha.rows, alpha.cols);
    const double towards = (style.lightAzimuth + style.turn) * std::numbers::pi / 180;
    const double reach = 0.03 * side;
    const cv::Matx23d shift(1, 0, -reach * std::cos(towards), 0, 1, -reach * std::sin(towards));
    cv::Mat shadow;
    cv::warpAffine(alpha, shadow, shift, alpha.size());
    cv::GaussianBlur(shadow, shadow, {}, 0.02 * side);
    cv::Mat keep = 1 - 0.45 * shadow;
    cv::Mat keep3;
    cv::merge(std::vector<cv::Mat>{keep, keep, keep}, keep3);
    background = background.mul(keep3);
}

cv::Mat lightField(cv::Size size, const PhotoStyle &style, cv::RNG &rng)
{
    cv::Mat field = 1 + style.unevenLight * lowFrequency(size, {3, 3}, rng) * 0.6;
    for (int y = 0; y < size.height; ++y)
        field.row(y) *= 1 + style.topBrightening * (0.5 - double(y) / size.height);
    return field;
}

std::vector<uchar> throughCamera(const cv::Mat &picture, const PhotoStyle &style, cv::RNG &rng)
{
    cv::Mat blurred;
    cv::GaussianBlur(picture, blurred, {}, std::max(0.3, style.blur));
    cv::Mat noise(picture.size(), CV_32FC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, style.noise);
    cv::Mat bytes;
    cv::Mat(blurred + noise).convertTo(bytes, CV_8U);
    std::vector<uchar> coded;
    cv::imencode(".jpg", bytes, coded, {cv::IMWRITE_JPEG_QUALITY, style.jpegQuality});
    return coded;
}

} // namespace classify::render
