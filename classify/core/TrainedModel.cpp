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

ModelCall patternByModel(const PatternFeatures &features, const PatternFeatures &mirrored)
{
    return decide(bothWays(kTrainedModel, features, mirrored), kTrainedModel.threshold);
}

} // namespace classify
