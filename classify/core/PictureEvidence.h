#pragma once
// Where the analysis of a whole picture starts: the fingertip found and brought to the
// working ridge spacing, and what is measured on it. The program and the training tool both
// start here, so the network is trained on exactly the fields the program computes.

#include "Fingertip.h"
#include "PrintEvidence.h"

namespace classify {

struct PictureEvidence {
    Fingertip tip;
    PrintEvidence evidence; // of tip.view; no print (chosen < 0) when no tip was found
};

// grey: CV_8UC1 of any size; knownPhoto as findFingertip takes it. May throw what OpenCV
// throws; analysePrint passes it on.
PictureEvidence examinePicture(const cv::Mat &grey, bool knownPhoto = false);

} // namespace classify
