#include "PrintAnalysis.h"

#include "PatternField.h"
#include "PatternModel.h"
#include "PictureEvidence.h"
#include "TurnModel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace classify {
namespace {

std::vector<cv::Point2f> toInput(const std::vector<cv::Point2f> &cells, const Fingertip &tip)
{
    std::vector<cv::Point2f> points;
    for (const auto &c : cells)
        points.push_back(tip.toInput(c * kCell));
    return points;
}

struct ReadableField {
    cv::Mat field;
    int quarterTurns = 0; // clockwise, that the print lay turned by and was turned back
};

// The field the network reads, turned upright first where the turn network is sure the print
// lies turned: a card scanned sideways, or a photographed card the fingertip finder, which
// looks for a finger, left upside down. The turn network reads the card network's field.
ReadableField readableField(const PrintEvidence &evidence, Network network)
{
    const cv::Mat field = patternField(evidence, fieldGrid(network));
    const cv::Mat cardField =
        network == Network::Card ? field : patternField(evidence, fieldGrid(Network::Card));
    if (cardField.empty())
        return {field};
    const int turns = bundledTurnModel().quarterTurns(cardField);
    return {turns ? turnedField(field, -turns) : field, turns};
}

// The call on `view` read a little smaller: a photo's ridge spacing is measured, not known,
// and a call that does not survive a slightly different scale is not one to trust.
ModelCall callAtOtherScale(const cv::Mat &view)
{
    cv::Mat smaller;
    cv::resize(view, smaller, {}, kPhotoCheckScale, kPhotoCheckScale, cv::INTER_AREA);
    const PrintEvidence evidence = gatherEvidence(smaller);
    if (evidence.chosen < 0)
        return {};
    return bundledModel(Network::Photo).call(readableField(evidence, Network::Photo).field);
}

PrintAnalysis analyse(const cv::Mat &grey, bool knownPhoto)
{
    PrintAnalysis analysis;
    if (grey.empty() || grey.type() != CV_8UC1)
        return analysis;
    const PictureEvidence seen = examinePicture(grey, knownPhoto);
    const Fingertip &tip = seen.tip;
    const PrintEvidence &evidence = seen.evidence;
    if (!tip.found) {
        analysis.foreground = cv::Mat::zeros(grey.size(), CV_8U);
        return analysis;
    }
    analysis.cellSize = kCell / tip.scale;
    if (tip.photo)
        analysis.ridgePeriod = tip.ridgePeriod;
    analysis.foreground = tip.cellsToInput(evidence.foreground, kCell, grey.size());
    if (evidence.chosen < 0)
        return analysis;
    const SmoothingLevel &level = evidence.levels[evidence.chosen];
    analysis.orientation =
        tip.anglesToInput(level.orientation, kCell, analysis.cellSize, grey.size());
    analysis.cores = toInput(level.points.cores, tip);
    analysis.deltas = toInput(level.points.deltas, tip);
    if (tip.photo && cv::countNonZero(evidence.foreground) < kLeastPhotoPrintCells)
        return analysis; // a sliver of print is too little to call
    const Network network = tip.photo ? Network::Photo : Network::Card;
    const ReadableField readable = readableField(evidence, network);
    const ModelCall call = bundledModel(network).call(readable.field);
    analysis.confidence = call.confidence;
    if (!tip.photo)
        analysis.readTurned = readable.quarterTurns;
    if (tip.photo && call.pattern != Pattern::Unsure) {
        // A photo's call is only as sure as its less sure reading.
        const ModelCall other = callAtOtherScale(tip.view);
        if (other.pattern != call.pattern) {
            // Unsure, and no surer of the first reading's pattern than the second reading
            // leaves room for: under the threshold, as any unsure call's confidence is.
            const double leftByOther =
                other.pattern == Pattern::Unsure ? other.confidence : 1 - other.confidence;
            analysis.confidence = std::min(call.confidence, leftByOther);
            return analysis;
        }
        analysis.confidence = std::min(call.confidence, other.confidence);
    }
    analysis.pattern = call.pattern;
    return analysis;
}

} // namespace

PrintAnalysis analysePrint(const cv::Mat &grey, bool knownPhoto)
{
    return analyse(grey, knownPhoto);
}

void loadNetworks()
{
    bundledModel(Network::Card);
    bundledModel(Network::Photo);
    bundledTurnModel();
}

} // namespace classify
