#include "PhotoRenderer.h"

#include "Backdrop.h"
#include "FingerPainting.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace classify::render {
namespace {

constexpr double kMaxPixels = 12.5e6; // a phone camera's frame

// The bounds of the fingertip turned and enlarged about its centre, relative to that centre.
cv::Rect2d turnedFingertip(const FingerShape &shape, const PhotoStyle &style)
{
    const cv::Rect2d tip = shape.fingertip();
    const double angle = style.turn * std::numbers::pi / 180;
    const double c = std::cos(angle) * style.enlargement, s = std::sin(angle) * style.enlargement;
    // The bounds of a centred rectangle turned by any angle.
    const double halfWidth = (std::abs(c) * tip.width + std::abs(s) * tip.height) / 2;
    const double halfHeight = (std::abs(s) * tip.width + std::abs(c) * tip.height) / 2;
    return {-halfWidth, -halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// The frame for the fingertip's share of it, grown where need be so that the turned
// fingertip fits whole.
cv::Size frameSize(const FingerShape &shape, const PhotoStyle &style)
{
    const cv::Rect2d tip = shape.fingertip();
    double area = tip.area() * style.enlargement * style.enlargement / style.fingertipShare;
    area = style.megapixels > 0 ? style.megapixels * 1e6 : std::min(area, kMaxPixels);
    double longSide = std::sqrt(area * 4 / 3);
    double shortSide = longSide * 3 / 4;
    if (style.megapixels <= 0) {
        const cv::Rect2d turned = turnedFingertip(shape, style);
        const double across = style.portrait ? turned.height : turned.width;
        const double down = style.portrait ? turned.width : turned.height;
        const double grow = std::max({1.0, across / longSide, down / shortSide});
        longSide *= grow;
        shortSide *= grow;
    }
    return style.portrait ? cv::Size(cvRound(shortSide), cvRound(longSide))
                          : cv::Size(cvRound(longSide), cvRound(shortSide));
}

// Turns and enlarges the canvas about the fingertip's centre and sets that centre at
// `style.place` in the frame, moved in just as far as keeps the whole fingertip in sight.
cv::Matx23d placement(const FingerShape &shape, const PhotoStyle &style, cv::Size frame)
{
    const cv::Rect2d tip = shape.fingertip();
    const cv::Point2d centre(tip.x + tip.width / 2, tip.y + tip.height / 2);
    const cv::Rect2d turned = turnedFingertip(shape, style);
    const auto within = [](double wanted, double low, double high) {
        return low <= high ? std::clamp(wanted, low, high) : (low + high) / 2;
    };
    const cv::Point2d placed(
        within(style.place.x * frame.width, -turned.x, frame.width - turned.br().x),
        within(style.place.y * frame.height, -turned.y, frame.height - turned.br().y));
    cv::Mat turn = cv::getRotationMatrix2D(centre, -style.turn, style.enlargement);
    cv::Matx23d m = turn;
    m(0, 2) += placed.x - centre.x;
    m(1, 2) += placed.y - centre.y;
    return m;
}

cv::Point2d apply(const cv::Matx23d &m, cv::Point2d p)
{
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2)};
}

cv::Rect fingertipInPicture(const FingerShape &shape, const cv::Matx23d &m, cv::Size frame)
{
    const cv::Rect2d tip = shape.fingertip();
    std::vector<cv::Point2f> corners;
    for (const cv::Point2d corner :
         {tip.tl(), cv::Point2d(tip.br().x, tip.y), tip.br(), cv::Point2d(tip.x, tip.br().y)})
        corners.push_back(apply(m, corner));
    return cv::boundingRect(corners) & cv::Rect({}, frame);
}

// How far past the crease the finger needs painting: until it has left the frame, with room
// for the blur and shadow at its edge. Placing the fingertip does not depend on it.
double belowInSight(const FingerShape &shape, const cv::Matx23d &m, cv::Size frame)
{
    const double enlargement = std::hypot(m(0, 0), m(1, 0));
    const double margin =
        shape.halfWidth + 0.05 * std::hypot(frame.width, frame.height) / enlargement;
    const double step = 4 / enlargement;
    const cv::Rect inside({}, frame);
    double y = shape.creaseY;
    for (;; y += step) {
        const double half = shape.halfWidthAt(y);
        cv::Point from = apply(m, {shape.centreX - half, y});
        cv::Point to = apply(m, {shape.centreX + half, y});
        if (!cv::clipLine(inside, from, to))
            break;
    }
    return y - shape.creaseY + margin;
}

// Where the finger's canvas lands in the frame.
cv::Rect canvasInPicture(const FingerShape &shape, const cv::Matx23d &m, cv::Size frame)
{
    const cv::Size2d c = shape.canvas;
    std::vector<cv::Point2f> corners;
    for (const cv::Point2d corner : {cv::Point2d(0, 0), cv::Point2d(c.width, 0),
                                     cv::Point2d(c.width, c.height), cv::Point2d(0, c.height)})
        corners.push_back(apply(m, corner));
    const cv::Rect bounds = cv::boundingRect(corners);
    return cv::Rect(bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2) &
           cv::Rect({}, frame);
}

// `source` warped by `m` into a frame of zeros, drawn only within `within`.
cv::Mat warpInto(const cv::Mat &source, cv::Matx23d m, cv::Size frame, cv::Rect within,
                 int interpolation)
{
    cv::Mat out = cv::Mat::zeros(frame, source.type());
    if (within.empty())
        return out;
    m(0, 2) -= within.x;
    m(1, 2) -= within.y;
    cv::Mat drawn = out(within);
    cv::warpAffine(source, drawn, m, within.size(), interpolation, cv::BORDER_CONSTANT, 0);
    return out;
}

// The finger (premultiplied BGR and its outline, 8-bit) over its backdrop, under the scene's
// light, as 8-bit BGR: one pass over the frame instead of a float picture for every step.
cv::Mat scene(const cv::Mat &finger, const cv::Mat &level, const cv::Mat &light,
              const PhotoStyle &style)
{
    cv::Mat out(finger.size(), CV_8UC3);
    const cv::Vec3f tint(static_cast<float>(style.backdropColour[0]),
                         static_cast<float>(style.backdropColour[1]),
                         static_cast<float>(style.backdropColour[2]));
    for (int y = 0; y < out.rows; ++y) {
        const auto *f = finger.ptr<cv::Vec4b>(y);
        const auto *b = level.ptr<float>(y);
        const auto *l = light.ptr<float>(y);
        auto *o = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < out.cols; ++x) {
            const float behind = b[x] * (1 - f[x][3] / 255.0f);
            for (int k = 0; k < 3; ++k)
                o[x][k] = cv::saturate_cast<uchar>((f[x][k] + behind * tint[k]) * l[x]);
        }
    }
    return out;
}

} // namespace

cv::Mat RenderedPhoto::picture() const
{
    return cv::imdecode(jpeg, cv::IMREAD_COLOR);
}

bool RenderedPhoto::toPicture(cv::Point2d print, cv::Point2d &picturePoint) const
{
    cv::Point2d canvas;
    if (!shape.canvasAt(print, canvas))
        return false;
    picturePoint = apply(canvasToPicture, canvas);
    return true;
}

RenderedPhoto renderPhoto(const cv::Mat &printGrey, const PhotoStyle &style)
{
    return renderPhoto(printRelief(printGrey), style);
}

RenderedPhoto renderPhoto(PrintRelief relief, const PhotoStyle &asked)
{
    PhotoStyle style = asked;
    if (relief.bounds.empty()) {
        relief.bounds = cv::Rect({}, relief.height.size());
        relief.centre = {relief.height.cols / 2.0, relief.height.rows / 2.0};
    }
    // The finger reaches past the picture's edge on the side of the hand.
    FingerShape shape = fingerShape(relief, style, 0);
    if (style.megapixels > 0) // a camera's frame: the fingertip is enlarged to fill its share
        style.enlargement =
            std::sqrt(style.megapixels * 1e6 * style.fingertipShare / shape.fingertip().area());
    const cv::Size frame = frameSize(shape, style);
    RenderedPhoto photo;
    photo.canvasToPicture = placement(shape, style, frame);
    shape = fingerShape(relief, style, belowInSight(shape, photo.canvasToPicture, frame));
    photo.shape = shape;
    photo.fingertip = fingertipInPicture(shape, photo.canvasToPicture, frame);

    const FingerPainting painting = paintFinger(shape, relief, style);
    // Past the canvas the frame is all backdrop, so only where the canvas lands is warped.
    const cv::Rect onCanvas = canvasInPicture(shape, photo.canvasToPicture, frame);
    // Warped as bytes in one go: the camera keeps no more than bytes of it.
    std::vector<cv::Mat> layers;
    cv::split(painting.colour, layers);
    layers.push_back(painting.alpha * 255);
    cv::Mat finger;
    cv::merge(layers, finger);
    finger.convertTo(finger, CV_8U);
    finger = warpInto(finger, photo.canvasToPicture, frame, onCanvas, cv::INTER_LINEAR);
    photo.printArea =
        warpInto(painting.print, photo.canvasToPicture, frame, onCanvas, cv::INTER_NEAREST);

    cv::RNG rng(style.seed ^ 0x5eedu);
    cv::Mat level = backdrop(frame, style, rng);
    cv::Mat outline;
    cv::extractChannel(finger, outline, 3);
    castShadow(level, outline, style);
    const cv::Mat light = lightField(frame, style, rng);
    photo.jpeg = throughCamera(scene(finger, level, light, style), style, rng);
    return photo;
}

} // namespace classify::render
