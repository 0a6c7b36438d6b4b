#include "PatternField.h"

#include <opencv2/imgproc.hpp>

namespace classify {
namespace {

cv::Mat inBlocks(const cv::Mat &cells, cv::Size blocks, int blockCells)
{
    cv::Mat out;
    cv::resize(cells(cv::Rect(0, 0, blocks.width * blockCells, blocks.height * blockCells)), out,
               blocks, 0, 0, cv::INTER_AREA);
    return out;
}

// Each block's structure tensor, weighted by its share of the print as when the networks
// were trained (the weight all but cancels in the angle and the coherence, which are
// ratios). It is not smoothed across blocks: the networks read noisy blocks well enough,
// and smoothing blurs the small turns of the ridges round a core or a delta that tell a
// whorl from a loop.
cv::Mat inPrint(const cv::Mat &cells, const cv::Mat &mask, cv::Size blocks, int blockCells)
{
    return inBlocks(cells, blocks, blockCells).mul(mask);
}

} // namespace

cv::Mat patternField(const PrintEvidence &evidence, const FieldGrid &grid)
{
    if (evidence.chosen < 0)
        return {};
    const int cells = grid.blockCells;
    const cv::Size blocks(evidence.foreground.cols / cells, evidence.foreground.rows / cells);
    cv::Mat inside;
    evidence.foreground.convertTo(inside, CV_32F, 1.0 / 255);
    const cv::Mat mask = inBlocks(inside, blocks, cells);
    const cv::Mat gxx = inPrint(evidence.tensors.gxx, mask, blocks, cells);
    const cv::Mat gyy = inPrint(evidence.tensors.gyy, mask, blocks, cells);
    const cv::Mat gxy = inPrint(evidence.tensors.gxy, mask, blocks, cells);

    // The grid's middle goes to the print's centre of mass (both counted from block
    // middles), so that a mirrored print lands on the mirrored grid.
    const cv::Moments m = cv::moments(mask);
    if (m.m00 <= 0)
        return {};
    const cv::Point offset(cvRound(m.m10 / m.m00 - (grid.cols - 1) / 2.0),
                           cvRound(m.m01 / m.m00 - (grid.rows - 1) / 2.0));

    const int shape[] = {1, kFieldChannels, grid.rows, grid.cols};
    cv::Mat field(4, shape, CV_32F, cv::Scalar(0));
    const auto plane = [&field, &grid](int channel) {
        return cv::Mat(grid.rows, grid.cols, CV_32F, field.ptr<float>(0, channel));
    };
    cv::Mat cosine = plane(0), sine = plane(1), coherence = plane(2), share = plane(3);
    for (int y = 0; y < grid.rows; ++y)
        for (int x = 0; x < grid.cols; ++x) {
            const cv::Point at = offset + cv::Point(x, y);
            if (at.x < 0 || at.y < 0 || at.x >= blocks.width || at.y >= blocks.height)
                continue;
            const float inPrint = mask.at<float>(at);
            if (inPrint <= 0)
                continue;
            const float energy = gxx.at<float>(at) + gyy.at<float>(at) + 1e-6f;
            // The tensor's doubled angle is the gradient's; ridges run across it, hence the
            // minus signs.
            const float c = -(gxx.at<float>(at) - gyy.at<float>(at)) / energy;
            const float s = -2 * gxy.at<float>(at) / energy;
            cosine.at<float>(y, x) = inPrint * c;
            sine.at<float>(y, x) = inPrint * s;
            coherence.at<float>(y, x) = inPrint * std::sqrt(c * c + s * s);
            share.at<float>(y, x) = inPrint;
        }
    return field;
}

cv::Mat mirroredField(const cv::Mat &field)
{
    cv::Mat mirrored = field.clone();
    const int rows = field.size[2], cols = field.size[3];
    for (int channel = 0; channel < kFieldChannels; ++channel) {
        const cv::Mat from(rows, cols, CV_32F, const_cast<float *>(field.ptr<float>(0, channel)));
        cv::Mat to(rows, cols, CV_32F, mirrored.ptr<float>(0, channel));
        cv::flip(from, to, 1);
        if (channel == 1)
            to *= -1;
    }
    return mirrored;
}

} // namespace classify
