#pragma once
// How one photo-like picture of a labelled print is made: the fingertip's pose in the frame,
// its shape, the light, the skin, what lies behind it and how the camera spoils it. The
// renderer draws exactly what a style says; the random styles hold the ranges we train and
// test on, so a seed reproduces a picture.

#include <opencv2/core.hpp>

#include <random>

namespace classify::render {

enum class PhotoKind {
    Fingertip,  // the print as skin relief on a curved, lit fingertip
    PhoneStyle, // the print as it is, enlarged, tinted as skin, a little turned
};

enum class Backdrop { Desk, DarkCloth };

struct PhotoStyle {
    PhotoKind kind = PhotoKind::Fingertip;

    // Pose: the fingertip points up at turn 0; positive turns are clockwise in the picture.
    double turn = 0;             // degrees
    double enlargement = 2.5;    // picture pixels per print pixel
    double fingertipShare = 0.3; // share of the picture's area the fingertip (tip to crease) fills
    cv::Point2d place{0.5, 0.5}; // fingertip centre, as shares of the picture's width and height
    bool portrait = false;       // a 3:4 frame instead of 4:3
    double megapixels = 0; // when set, the frame's size, the enlargement then filling the share

    // Shape, in print pixels unless said otherwise.
    double halfWidthShare = 0.75; // finger half-width over the print's half-width
    double capRatio = 1.1;        // length of the rounded tip over the half-width
    double creaseGap = 30;        // from the print's lower end to the first joint's crease
    bool nail = true;             // the nail's free edge showing past the tip
    double cut = 0;               // share of the print missing on one side (partial print)
    double cutDirection = 0;      // degrees, the side it is missing from

    // Light and skin.
    double lightAzimuth = 0;    // degrees round the finger's axis; 0 lights it from its right
    double lightElevation = 40; // degrees above the skin's plane
    double specular = 0.3;      // strength of the soft highlight
    double ridgeDepth = 1.2; // ridge height in print pixels (relief), or ink contrast 0..2 (phone)
    cv::Scalar skin{140, 165, 215}; // BGR albedo
    double topBrightening = 0.2;    // extra light at the picture's top, share of the mean
    double unevenLight = 0.2;       // low-frequency light variation, share of the mean

    // Background and camera.
    Backdrop backdrop = Backdrop::Desk;
    cv::Scalar backdropColour{150, 160, 170};
    double edgeDefocus = 3; // blur at the finger's sides, print pixels (Gaussian sigma)
    double blur = 0.8;      // blur of the whole picture, picture pixels
    double noise = 3;       // grey levels (standard deviation)
    int jpegQuality = 85;
    unsigned seed = 0; // of the noise and textures
};

// A fingertip photo: any turn, 2-3 times the card's scale, a fifth to a half of the frame.
PhotoStyle randomPhotoStyle(std::mt19937 &random);

// A style's enlargement (2 to 3) brought into 1.2 to 2, for training on smaller frames that
// render faster: the same picture with ridges closer together in it.
double trainingEnlargement(double enlargement);

// The milder phone-style picture: turned up to 20 degrees, no relief.
PhotoStyle randomPhoneStyle(std::mt19937 &random);

} // namespace classify::render
