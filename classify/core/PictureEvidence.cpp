/*
 * Looks for a fingertip and measures its view only when found; otherwise the evidence stays
 * default.
 */
#include "PictureEvidence.h"

namespace classify {

PictureEvidence examinePicture(const cv::Mat &grey, bool knownPhoto)
{
    PictureEvidence seen{findFingertip(grey, knownPhoto), {}};
    if (seen.tip.found)
        seen.evidence = gatherEvidence(seen.tip.view);
    return seen;
}

} // namespace classify
