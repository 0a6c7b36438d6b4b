#include "TrainedModel.h"

namespace classify {
namespace {

// Written by the training tool from the labelled prints.
constexpr PatternModelWeights kTrainedModel =
#include "model/PatternWeights.inc"
    ;
static_assert(
    kTrainedModel.featureCount == kFeatureCount,
    "the features changed since the model was trained: run classify/train/train-model.sh");

} // namespace

ModelCall patternByModel(const std::vector<PrintView> &views)
{
    return decide(allViews(kTrainedModel, views), kTrainedModel.threshold);
}

} // namespace classify
