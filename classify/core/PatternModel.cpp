#include "PatternModel.h"

#include <algorithm>
#include <cmath>

namespace classify {
ClassProbabilities classProbabilities(const PatternModelWeights &model,
                                      const PatternFeatures &features)
{
    ClassProbabilities scores{};
    for (int c = 0; c < kModelClasses; ++c) {
        double sum = model.weights[c][kFeatureCount];
        for (int f = 0; f < kFeatureCount; ++f)
            sum += model.weights[c][f] * (features[f] - model.mean[f]) * model.scale[f];
        scores[c] = sum;
    }
    const double top = *std::max_element(scores.begin(), scores.end());
    double total = 0;
    for (double &s : scores)
        total += s = std::exp(s - top);
    for (double &s : scores)
        s /= total;
    return scores;
}

ClassProbabilities bothWays(const PatternModelWeights &model, const PatternFeatures &features,
                            const PatternFeatures &mirrored)
{
    ClassProbabilities own = classProbabilities(model, features);
    const ClassProbabilities mirror = classProbabilities(model, mirrored);
    own[ModelWhorl] = (own[ModelWhorl] + mirror[ModelWhorl]) / 2;
    own[ModelArch] = (own[ModelArch] + mirror[ModelArch]) / 2;
    const double left = own[ModelLeftLoop];
    own[ModelLeftLoop] = (left + mirror[ModelRightLoop]) / 2;
    own[ModelRightLoop] = (own[ModelRightLoop] + mirror[ModelLeftLoop]) / 2;
    return own;
}

ModelCall decide(const ClassProbabilities &p, double threshold)
{
    const std::array<ModelCall, 3> calls{{{Pattern::Whorl, p[ModelWhorl]},
                                          {Pattern::Loop, p[ModelLeftLoop] + p[ModelRightLoop]},
                                          {Pattern::Arch, p[ModelArch]}}};
    const ModelCall best =
        *std::max_element(calls.begin(), calls.end(),
                          [](const auto &a, const auto &b) { return a.confidence < b.confidence; });
    if (best.confidence < threshold)
        return {Pattern::Unsure, 1 - best.confidence};
    return best;
}

} // namespace classify
