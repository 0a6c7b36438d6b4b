#include "PrintAnalysis.h"

#include "PatternField.h"
#include "PatternModel.h"
#include "PrintEvidence.h"
#include "RidgeScale.h"

#include <opencv2/imgproc.hpp>

namespace classify {
namespace {

std::vector<cv::Point2f> toInput(const std::vector<cv::Point2f> &cells, double cellSize)
{
    std::vector<cv::Point2f> points;
    for (const auto &c : cells)
        points.emplace_back(static_cast<float>(c.x * cellSize), static_cast<float>(c.y * cellSize));
    return points;
}

cv::Mat foregroundInInput(const cv::Mat &cells, double cellSize, cv::Size input)
{
    cv::Mat full = cv::Mat::zeros(input, CV_8U);
    if (cells.empty())
        return full;
    cv::Mat grown;
    const cv::Size covered(std::max(1, cvRound(cells.cols * cellSize)),
                           std::max(1, cvRound(cells.rows * cellSize)));
    cv::resize(cells, grown, covered, 0, 0, cv::INTER_NEAREST);
    const cv::Rect shared(0, 0, std::min(covered.width, input.width),
                          std::min(covered.height, input.height));
    grown(shared).copyTo(full(shared));
    return full;
}

PrintAnalysis analyse(const cv::Mat &grey)
{
    PrintAnalysis analysis;
    if (grey.empty() || grey.type() != CV_8UC1)
        return analysis;
    const WorkingPicture working = atWorkingScale(grey);
    const PrintEvidence evidence = gatherEvidence(working.image);
    analysis.cellSize = kCell / working.scale;
    analysis.foreground = foregroundInInput(evidence.foreground, analysis.cellSize, grey.size());
    if (evidence.chosen < 0)
        return analysis;
    const SmoothingLevel &level = evidence.levels[evidence.chosen];
    analysis.orientation = level.orientation;
    analysis.cores = toInput(level.points.cores, analysis.cellSize);
    analysis.deltas = toInput(level.points.deltas, analysis.cellSize);
    const ModelCall call = bundledModel().call(patternField(evidence));
    analysis.pattern = call.pattern;
    analysis.confidence = call.confidence;
    return analysis;
}

} // namespace

PrintAnalysis analysePrint(const cv::Mat &grey)
{
    try {
        return analyse(grey);
    } catch (...) {
        // A picture OpenCV cannot work on is simply one we cannot judge.
        return {};
    }
}

} // namespace classify
