#pragma once
// Photo-like pictures of fingertips made from labelled card prints, for training and testing
// the classifier on what a camera sees rather than what ink leaves: the print becomes the
// relief of the skin on a curved fingertip, lit from one side, in skin colour, with the
// first joint's crease and the nail nearby, on a desk or cloth, turned and enlarged, blurred,
// noisy and JPEG-coded. The renderer knows where it put the print, so tests can check what
// the analysis finds against it.

#include "FingerShape.h"
#include "PhotoStyle.h"

namespace classify::render {

struct RenderedPhoto {
    std::vector<uchar> jpeg; // the picture as the camera saved it
    cv::Mat printArea;       // CV_8UC1, the picture's size, 255 where the print's ridges show
    cv::Rect fingertip; // the fingertip from the nail's edge to the crease, clipped to the picture

    FingerShape shape;           // the finger on its canvas, in print pixels
    cv::Matx23d canvasToPicture; // the finger's canvas into the picture

    // The picture, CV_8UC3 BGR, decoded from `jpeg` when asked for: the trainer only writes
    // the file.
    cv::Mat picture() const;

    // Where a pixel of the print lies in the picture; false when it is out of sight.
    bool toPicture(cv::Point2d print, cv::Point2d &picture) const;
};

// printGrey: CV_8UC1, a card print (dark ridges on light paper). The same print and style
// give the same picture.
RenderedPhoto renderPhoto(const cv::Mat &printGrey, const PhotoStyle &style);

// The same from the print's relief, for many pictures of one print.
RenderedPhoto renderPhoto(PrintRelief relief, const PhotoStyle &style);

} // namespace classify::render
