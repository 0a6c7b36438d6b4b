#include "PrintAnalysis.h"

#include "Fingertip.h"
#include "PrintEvidence.h"
#include "PrintViews.h"
#include "RidgeScale.h"
#include "TrainedModel.h"

#include <opencv2/imgproc.hpp>

namespace classify {
namespace {

std::vector<cv::Point2f> toInput(const std::vector<cv::Point2f> &cells, double cellSize,
                                 cv::Point2d origin)
{
    std::vector<cv::Point2f> points;
    for (const auto &c : cells)
        points.emplace_back(static_cast<float>(origin.x + c.x * cellSize),
                            static_cast<float>(origin.y + c.y * cellSize));
    return points;
}

cv::Mat foregroundInInput(const cv::Mat &cells, double cellSize, cv::Size input, cv::Point origin)
{
    cv::Mat full = cv::Mat::zeros(input, CV_8U);
    if (cells.empty())
        return full;
    cv::Mat grown;
    const cv::Size covered(std::max(1, cvRound(cells.cols * cellSize)),
                           std::max(1, cvRound(cells.rows * cellSize)));
    cv::resize(cells, grown, covered, 0, 0, cv::INTER_NEAREST);
    const cv::Rect shared = cv::Rect(origin, covered) & cv::Rect({}, input);
    grown(shared - origin).copyTo(full(shared));
    return full;
}

PrintAnalysis analyse(const cv::Mat &grey)
{
    PrintAnalysis analysis;
    if (grey.empty() || grey.type() != CV_8UC1)
        return analysis;
    const Fingertip tip = findFingertip(grey);
    if (!tip.found) {
        analysis.foreground = cv::Mat::zeros(grey.size(), CV_8U);
        return analysis;
    }
    const WorkingPicture working =
        tip.photo ? WorkingPicture{tip.view, tip.scale} : atWorkingScale(grey);
    const PrintEvidence evidence = gatherEvidence(working.image);
    analysis.cellSize = kCell / working.scale;
    analysis.foreground =
        foregroundInInput(evidence.foreground, analysis.cellSize, grey.size(), tip.origin);
    if (evidence.chosen < 0)
        return analysis;
    const SmoothingLevel &level = evidence.levels[evidence.chosen];
    // The overlay reads the field from the input's top left corner, cell by cell.
    const int top = cvRound(tip.origin.y / analysis.cellSize);
    const int left = cvRound(tip.origin.x / analysis.cellSize);
    cv::copyMakeBorder(level.orientation, analysis.orientation, top, 0, left, 0,
                       cv::BORDER_CONSTANT, 0);
    analysis.cores = toInput(level.points.cores, analysis.cellSize, tip.origin);
    analysis.deltas = toInput(level.points.deltas, analysis.cellSize, tip.origin);
    const std::vector<PrintView> views = printViews(working.image, evidence);
    if (views.empty())
        return analysis;
    const ModelCall call = patternByModel(views);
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
