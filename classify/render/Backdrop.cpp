#include "Backdrop.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

namespace classify::render {
namespace {

constexpr double kShadowSide = 400; // pixels across the copy a shadow is cast on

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
    return shading + texture;
}

void castShadow(cv::Mat &backdrop, const cv::Mat &alpha, const PhotoStyle &style)
{
    // The shadow is soft over a fiftieth of the frame, so it is cast on a small copy of the
    // finger's outline and spread back over the frame.
    const double side = std::min(alpha.rows, alpha.cols);
    const double shrink = std::min(1.0, kShadowSide / side);
    cv::Mat small;
    cv::resize(alpha, small, {}, shrink, shrink, cv::INTER_AREA);
    small.convertTo(small, CV_32F, 1.0 / 255);
    const double towards = (style.lightAzimuth + style.turn) * std::numbers::pi / 180;
    const double reach = 0.03 * side * shrink;
    const cv::Matx23d shift(1, 0, -reach * std::cos(towards), 0, 1, -reach * std::sin(towards));
    cv::Mat shadow;
    cv::warpAffine(small, shadow, shift, small.size());
    cv::GaussianBlur(shadow, shadow, {}, 0.02 * side * shrink);
    cv::resize(shadow, shadow, alpha.size(), 0, 0, cv::INTER_LINEAR);
    backdrop = backdrop.mul(1 - 0.45 * shadow);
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
    cv::Mat noise(picture.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, style.noise);
    cv::Mat bytes;
    cv::add(blurred, noise, bytes, cv::noArray(), CV_8U);
    std::vector<uchar> coded;
    cv::imencode(".jpg", bytes, coded, {cv::IMWRITE_JPEG_QUALITY, style.jpegQuality});
    return coded;
}

} // namespace classify::render
