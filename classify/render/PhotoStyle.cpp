/*
 * Draws the styles of random pictures, with all randomness taken from the caller's generator. Both
 * style functions set the kind, let commonCamera fill the shared fields, then draw the ranges that
 * differ between the two kinds. Draws advance the generator, so adding, dropping or reordering one
 * changes what a given seed produces. The megapixels field keeps its default of 0, which leaves
 * the drawn enlargement in force.
 */
#include "PhotoStyle.h"

namespace classify::render {
namespace {

constexpr double kLeastEnlargement = 2.0, kMostEnlargement = 3.0;
constexpr double kLeastTrainingEnlargement = 1.2, kMostTrainingEnlargement = 2.0;

double uniform(std::mt19937 &random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

bool chance(std::mt19937 &random, double probability)
{
    // The draw stays below 1, so probability 0 never holds and 1 always does.
    return uniform(random, 0, 1) < probability;
}

// Skin tones from pale to dark brown, BGR, with a little spread of their own.
cv::Scalar skinTone(std::mt19937 &random)
{
    static const cv::Scalar tones[] = {
        {165, 185, 230}, {140, 165, 215}, {120, 150, 205}, {95, 125, 175}, {70, 95, 140}};
    // Both ends are included, so the upper one must stay the last index of the table.
    const cv::Scalar &tone = tones[std::uniform_int_distribution<int>(0, 4)(random)];
    const double shade = uniform(random, 0.9, 1.08);
    // One shade scales all three channels and so keeps the hue; blue and red then shift by up to 5
    // and 3 percent against green. The braces fix the order of the draws, blue before red.
    return {tone[0] * shade * uniform(random, 0.95, 1.05), tone[1] * shade,
            tone[2] * shade * uniform(random, 0.97, 1.03)};
}

// Light and dark wood, grey laminate, white tabletop.
cv::Scalar deskTone(std::mt19937 &random)
{
    static const cv::Scalar tones[] = {
        {110, 150, 190}, {50, 75, 110}, {150, 150, 145}, {200, 205, 210}};
    const cv::Scalar &tone = tones[std::uniform_int_distribution<int>(0, 3)(random)];
    const double shade = uniform(random, 0.8, 1.1);
    return {tone[0] * shade, tone[1] * shade, tone[2] * shade};
}

void commonCamera(std::mt19937 &random, PhotoStyle &style)
{
    style.enlargement = uniform(random, kLeastEnlargement, kMostEnlargement);
    style.fingertipShare = uniform(random, 0.2, 0.5);
    style.portrait = chance(random, 0.5);
    style.place = {uniform(random, 0.35, 0.65), uniform(random, 0.35, 0.65)};
    style.skin = skinTone(random);
    style.topBrightening = uniform(random, 0.05, 0.3);
    style.unevenLight = uniform(random, 0.05, 0.3);
    style.backdrop = chance(random, 0.5) ? Backdrop::Desk : Backdrop::DarkCloth;
    // Desk draws a tone and a shade, cloth a single grey, so the choice also shifts the draws that
    // follow.
    style.backdropColour = style.backdrop == Backdrop::Desk
                               ? deskTone(random)
                               : cv::Scalar::all(uniform(random, 15, 55));
    style.jpegQuality = std::uniform_int_distribution<int>(80, 90)(random);
    style.halfWidthShare = uniform(random, 0.65, 0.85);
    style.capRatio = uniform(random, 0.9, 1.3);
    style.creaseGap = uniform(random, 15, 70);
    style.nail = chance(random, 0.6);
    style.lightAzimuth = uniform(random, -180, 180);
    style.cut = chance(random, 0.4) ? uniform(random, 0.05, 0.2) : 0;
    style.cutDirection = uniform(random, -180, 180);
    style.seed = random();
}

} // namespace

PhotoStyle randomPhotoStyle(std::mt19937 &random)
{
    PhotoStyle style;
    style.kind = PhotoKind::Fingertip;
    commonCamera(random, style);
    style.turn = uniform(random, -180, 180);
    style.lightElevation = uniform(random, 25, 60);
    style.specular = uniform(random, 0.1, 0.5);
    style.ridgeDepth = uniform(random, 0.8, 1.6);
    style.edgeDefocus = uniform(random, 1.5, 4);
    style.blur = uniform(random, 0.4, 1.2);
    style.noise = uniform(random, 2, 6);
    return style;
}

double trainingEnlargement(double enlargement)
{
    // Maps the range linearly: 2.5 is half way, giving 1.2 + 0.5 * 0.8 = 1.6. Nothing is clamped,
    // so 4 would give 2.8.
    const double share = (enlargement - kLeastEnlargement) / (kMostEnlargement - kLeastEnlargement);
    return kLeastTrainingEnlargement +
           share * (kMostTrainingEnlargement - kLeastTrainingEnlargement);
}

PhotoStyle randomPhoneStyle(std::mt19937 &random)
{
    PhotoStyle style;
    // This kind makes fingerShape lay the print flat, and ridgeDepth then means ink contrast
    // rather than height.
    style.kind = PhotoKind::PhoneStyle;
    commonCamera(random, style);
    style.turn = uniform(random, -20, 20);
    style.lightElevation = uniform(random, 50, 80);
    style.specular = 0;
    style.ridgeDepth = uniform(random, 0.5, 0.9);
    style.edgeDefocus = uniform(random, 0.5, 1.5);
    style.blur = uniform(random, 0.5, 1.5);
    style.noise = uniform(random, 1.5, 4);
    return style;
}

} // namespace classify::render
