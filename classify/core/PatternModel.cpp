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

ClassProbabilities allViews(const PatternModelWeights &model, const std::vector<PrintView> &views)
{
    ClassProbabilities mean{};
    for (const PrintView &view : views) {
        const ClassProbabilities own = classProbabilities(model, view.own);
        const ClassProbabilities mirror = classProbabilities(model, view.mirrored);
        mean[ModelWhorl] += own[ModelWhorl] + mirror[ModelWhorl];
        mean[ModelArch] += own[ModelArch] + mirror[ModelArch];
        mean[ModelLeftLoop] += own[ModelLeftLoop] + mirror[ModelRightLoop];
        mean[ModelRightLoop] += own[ModelRightLoop] + mirror[ModelLeftLoop];
    }
    for (double &p : mean)
        p /= 2.0 * views.size();
    return mean;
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
