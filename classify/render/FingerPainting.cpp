/*
 * Paints a finger carrying a given print, as float colour with an outline and a mask of the
 * visible print. Shape geometry is first sampled into per-pixel maps, which pull the print's
 * relief onto the canvas and blend it into generated skin. The result is lit either as true relief
 * or as tone on a smooth dome, depending on the shape, then the nail is added behind the fingertip
 * and the sides and lower finger are blurred. Random draws share one generator seeded from the
 * style, so their order is part of the result.
 */
#include "FingerPainting.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace classify::render {
namespace {

constexpr double kCardRidgePeriod = 10.0; // print pixels between ridges on a 500 ppi card
constexpr double kCreaseWidth = 4.0;
constexpr double kCreaseDepth = 4.0;

// The print with the share `style.cut` taken off one side, as when part of it is missing.
cv::Mat keptArea(const PrintRelief &relief, const PhotoStyle &style)
{
    cv::Mat area;
    relief.area.convertTo(area, CV_32F, 1.0 / 255);
    if (style.cut <= 0 || relief.bounds.empty())
        return area;
    const double angle = style.cutDirection * std::numbers::pi / 180;
    const cv::Point2d direction(std::cos(angle), std::sin(angle));
    // The cut line lies (0.5 - cut) of the longer side from the centre. With cut 0.2 and a side of
    // 300 it is 90 pixels out, and whatever lies beyond is cleared.
    const cv::Point2d edge =
        relief.centre +
        direction * (0.5 - style.cut) * std::max(relief.bounds.width, relief.bounds.height);
    for (int y = 0; y < area.rows; ++y) {
        auto *row = area.ptr<float>(y);
        for (int x = 0; x < area.cols; ++x)
            if ((cv::Point2d(x, y) - edge).dot(direction) > 0)
                row[x] = 0;
    }
    return area;
}

// All maps are CV_32F and of the canvas's size, so they can be combined pixel by pixel.
struct SurfaceMaps {
    cv::Mat printX, printY; // print pixel at each canvas pixel, -1 where none
    cv::Mat dome;           // height of the bare finger surface
    cv::Mat alpha;          // the finger's outline, smoothed over a pixel
    cv::Mat across;         // |x| over the half-width at that row: 0 on the axis, 1 at the sides
};

SurfaceMaps surfaceMaps(const FingerShape &shape)
{
    SurfaceMaps maps;
    const cv::Size size = shape.canvas;
    maps.printX.create(size, CV_32F);
    maps.printY.create(size, CV_32F);
    maps.dome.create(size, CV_32F);
    maps.alpha.create(size, CV_32F);
    maps.across.create(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
        const double half = shape.halfWidthAt(y);
        auto *printX = maps.printX.ptr<float>(y), *printY = maps.printY.ptr<float>(y);
        auto *dome = maps.dome.ptr<float>(y), *alpha = maps.alpha.ptr<float>(y);
        auto *across = maps.across.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            const double dx = x - shape.centreX;
            // Rows the finger does not reach have no half-width to divide by; they count as fully
            // at the side.
            across[x] = half > 0 ? static_cast<float>(std::min(1.0, std::abs(dx) / half)) : 1.0f;
            if (std::abs(dx) >= half) { // off the finger
                // At -1 the remap in paintFinger reads its constant border, so these pixels get
                // height and weight 0.
                printX[x] = printY[x] = -1;
                dome[x] = alpha[x] = 0;
                continue;
            }
            cv::Point2d print;
            shape.printAt(x, y, print);
            printX[x] = static_cast<float>(print.x);
            printY[x] = static_cast<float>(print.y);
            dome[x] = static_cast<float>(shape.heightAt(x, y));
            // Coverage rises over the outermost 1.5 pixels: 0.75 pixels inside the edge gives 0.5.
            alpha[x] = static_cast<float>(std::min((half - std::abs(dx)) / 1.5, 1.0));
        }
    }
    return maps;
}

// Skin past the print: faint pores and creases on the pad, parallel ridges past the joint.
cv::Mat bareSkin(const FingerShape &shape, cv::RNG &rng)
{
    cv::Mat texture(shape.canvas, CV_32F);
    rng.fill(texture, cv::RNG::NORMAL, 0, 1);
    cv::GaussianBlur(texture, texture, {}, 2.0);
    // The blur cuts the noise's deviation from 1 to about 0.14; doubling brings it to about 0.28.
    texture *= 2.0;
    const double sway = rng.uniform(20.0, 60.0);
    std::vector<double> wave(texture.cols);
    for (int x = 0; x < texture.cols; ++x)
        wave[x] = 4 * std::sin(x / sway);
    for (int y = cvFloor(shape.creaseY); y < texture.rows; ++y) {
        auto *row = texture.ptr<float>(y);
        for (int x = 0; x < texture.cols; ++x) {
            // Ridges run across the finger, one every 10 rows, and the wave shifts them up or down
            // by at most 4 pixels.
            const double phase = 2 * std::numbers::pi * (y + wave[x]) / kCardRidgePeriod;
            row[x] = static_cast<float>(0.3 * std::sin(phase) + 0.3 * row[x]);
        }
    }
    return texture;
}

// The crease as two close furrows, bowed a little, and its darker skin.
void addCrease(const FingerShape &shape, cv::Mat &height, cv::Mat &shade, cv::RNG &rng)
{
    const double bow = rng.uniform(-0.15, 0.15) * shape.halfWidth;
    // Five furrow widths off, a furrow's depth is below a float's precision.
    const double reach = std::abs(bow) + 5 * kCreaseWidth;
    const int first = std::max(0, cvFloor(shape.creaseY - reach));
    // The second furrow lies 12 pixels below the first, so the band reaches that much further
    // down.
    const int last = std::min(height.rows, cvCeil(shape.creaseY + 3 * kCreaseWidth + reach));
    for (int y = first; y < last; ++y) {
        auto *h = height.ptr<float>(y);
        auto *s = shade.ptr<float>(y);
        for (int x = 0; x < height.cols; ++x) {
            const double u = (x - shape.centreX) / shape.halfWidth;
            // The bow is full on the axis (u = 0) and fades to nothing at the sides (u = 1 or -1).
            const double line = shape.creaseY + bow * (1 - u * u);
            double furrow = 0;
            for (const double offset : {0.0, 3 * kCreaseWidth}) {
                const double d = (y - line - offset) / kCreaseWidth;
                furrow += std::exp(-d * d);
            }
            // Midway between the furrows, 6 pixels from both, the sum is about 0.21, so the skin
            // there sinks about 0.8 against 4 in a furrow.
            h[x] -= static_cast<float>(kCreaseDepth * furrow);
            s[x] *= static_cast<float>(1 - 0.2 * std::min(1.0, furrow));
        }
    }
}

// The nail's free edge, seen past the tip from the pad side.
cv::Mat nailMask(const FingerShape &shape)
{
    cv::Mat nail = cv::Mat::zeros(shape.canvas, CV_32F);
    if (shape.nailLength <= 0)
        return nail;
    const cv::Point centre(cvRound(shape.centreX), cvRound(shape.tipY() + 0.6 * shape.capLength));
    // The upper end of the ellipse comes out nailLength above tipY, whatever the cap's length.
    const cv::Size axes(cvRound(0.8 * shape.halfWidth),
                        cvRound(0.6 * shape.capLength + shape.nailLength));
    cv::ellipse(nail, centre, axes, 0, 0, 360, 1.0, cv::FILLED, cv::LINE_AA);
    cv::GaussianBlur(nail, nail, {}, 1.0);
    return nail;
}

// Shades a height map by its surface normal (-dx, -dy, 1) / length. The light must be a unit
// vector pointing towards the lamp. The highlight, if asked for, uses the direction halfway
// between the light and a viewer straight above.
cv::Mat lambert(const cv::Mat &height, const cv::Vec3d &light, double shininess, cv::Mat *glint)
{
    cv::Mat dx, dy;
    // The kernel weighs a slope of 1 per pixel as 8, so the scale of 1/8 gives true height per
    // pixel.
    cv::Sobel(height, dx, CV_32F, 1, 0, 3, 1.0 / 8);
    cv::Sobel(height, dy, CV_32F, 0, 1, 3, 1.0 / 8);
    cv::Mat length;
    cv::sqrt(dx.mul(dx) + dy.mul(dy) + 1, length);
    cv::Mat diffuse = (-dx * light[0] - dy * light[1] + light[2]) / length;
    if (glint) {
        cv::Vec3d half = light + cv::Vec3d(0, 0, 1);
        half /= cv::norm(half);
        // Clamped before the power, since an even exponent such as 18 would turn a surface facing
        // away into a bright one.
        cv::Mat facing = cv::max((-dx * half[0] - dy * half[1] + half[2]) / length, 0);
        cv::pow(facing, shininess, *glint);
    }
    return cv::max(diffuse, 0);
}

} // namespace

FingerPainting paintFinger(const FingerShape &shape, const PrintRelief &relief,
                           const PhotoStyle &style)
{
    cv::RNG rng(style.seed);
    const SurfaceMaps maps = surfaceMaps(shape);
    cv::Mat ridges, weight;
    cv::remap(relief.height, ridges, maps.printX, maps.printY, cv::INTER_LINEAR,
              cv::BORDER_CONSTANT, 0);
    cv::remap(keptArea(relief, style), weight, maps.printX, maps.printY, cv::INTER_LINEAR,
              cv::BORDER_CONSTANT, 0);
    // Softens the print's border, so ridges fade into bare skin instead of stopping at an edge.
    cv::GaussianBlur(weight, weight, {}, 3.0);
    const cv::Mat skin = bareSkin(shape, rng);
    cv::Mat field = ridges.mul(weight) + skin.mul(1 - weight) * 0.6;

    cv::Mat shade(shape.canvas, CV_32F, cv::Scalar(1));
    const double azimuth = style.lightAzimuth * std::numbers::pi / 180;
    const double elevation = style.lightElevation * std::numbers::pi / 180;
    // Rows count downwards, so azimuth 90 lights the finger from the bottom of the picture.
    const cv::Vec3d light(std::cos(elevation) * std::cos(azimuth),
                          std::cos(elevation) * std::sin(azimuth), std::sin(elevation));
    cv::Mat lit, glint;
    if (shape.curved) {
        // On a curved finger ridgeDepth is a height and the light brings the ridges out; in the
        // other branch it scales a tone, where depth 0.2 darkens a full ridge by a tenth.
        cv::Mat height = maps.dome + style.ridgeDepth * field;
        addCrease(shape, height, shade, rng);
        shade = shade.mul(1 - 0.12 * cv::max(-field, 0)); // furrows catch less light
        lit = lambert(height, light, 18, &glint);
    } else {
        cv::Mat height = maps.dome.clone();
        addCrease(shape, height, shade, rng);
        // Ridges darken and furrows lighten about the skin's own tone, so the print does
        // not stand out as a patch.
        shade = shade.mul(1 - style.ridgeDepth * 0.5 * ridges.mul(weight) -
                          0.03 * skin.mul(1 - weight));
        lit = lambert(height, light, 18, &glint);
    }
    // Skin turned from the light keeps 0.4 of its tone; lit at 0.8 it shows its own colour.
    cv::Mat brightness = shade.mul(0.4 + 0.75 * lit);
    cv::Mat highlight = style.specular * 255 * glint;

    const cv::Mat nail = nailMask(shape);
    // The nail lies behind the finger, so it shows just where the outline leaves room.
    cv::Mat nailOnly = nail.mul(1 - maps.alpha);
    FingerPainting painting;
    painting.alpha = cv::max(maps.alpha, nailOnly);
    std::vector<cv::Mat> channels(3);
    for (int c = 0; c < 3; ++c) {
        const double nailTone = std::min(255.0, 0.75 * style.skin[c] + 70);
        // Skin colour is already multiplied by its coverage here, so the finger fades to black at
        // its outline.
        channels[c] =
            (style.skin[c] * brightness + highlight).mul(maps.alpha) + nailOnly * (nailTone * 0.95);
    }
    cv::merge(channels, painting.colour);

    // Focus falls off toward the sides, which turn away, and down the finger past the crease.
    cv::Mat blurred, blurredAlpha;
    // With an empty kernel size, GaussianBlur derives the kernel from sigma, which must therefore
    // be above zero.
    const double sigma = std::max(0.5, style.edgeDefocus);
    cv::GaussianBlur(painting.colour, blurred, {}, sigma);
    cv::GaussianBlur(painting.alpha, blurredAlpha, {}, sigma);
    // Sharp up to 0.55 of the half-width, then rising as a square: 0.775 gives 0.25 and the edge
    // gives 1.
    cv::Mat defocus = cv::max(maps.across - 0.55, 0) / 0.45;
    defocus = defocus.mul(defocus);
    // Past the crease the blur grows to full over three half-widths; taking the maximum keeps the
    // sides at least as soft as before.
    for (int y = cvFloor(shape.creaseY); y < defocus.rows; ++y)
        defocus.row(y) =
            cv::max(defocus.row(y), std::min(1.0, (y - shape.creaseY) / (3 * shape.halfWidth)));
    defocus = cv::max(defocus, nailOnly);
    for (int y = 0; y < defocus.rows; ++y) {
        const float *d = defocus.ptr<float>(y);
        auto *colour = painting.colour.ptr<cv::Vec3f>(y);
        const auto *fuzzy = blurred.ptr<cv::Vec3f>(y);
        float *alpha = painting.alpha.ptr<float>(y);
        const float *fuzzyAlpha = blurredAlpha.ptr<float>(y);
        for (int x = 0; x < defocus.cols; ++x) {
            // Colour and outline are mixed by the same share, so the colour keeps matching its
            // coverage.
            colour[x] = colour[x] * (1 - d[x]) + fuzzy[x] * d[x];
            alpha[x] = alpha[x] * (1 - d[x]) + fuzzyAlpha[x] * d[x];
        }
    }

    // Print counts where its weight beats the bare skin's, leaving out the outer tenth towards the
    // sides and pixels at most half covered.
    painting.print = (weight > 0.5f) & (maps.across < 0.9f) & (maps.alpha > 0.5f);
    return painting;
}

} // namespace classify::render
