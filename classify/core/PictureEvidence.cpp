#include "PictureEvidence.h"

namespace classify {

PictureEvidence examinePicture(const cv::Mat &grey)
{
    PictureEvidence seen{findFingertip(grey), {}};
    if (seen.tip.found)
        seen.evidence = gatherEvidence(seen.tip.view);
    return seen;
}

} // namespace classify
