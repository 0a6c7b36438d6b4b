/*
 * Fits a linear softmax classifier by full-batch gradient descent and deals labelled items into
 * balanced folds. The fit first stores each feature's mean and scale in the model, then optimises
 * in double on inputs standardised with those same stored floats, and narrows the weights last.
 * Only the fold dealing draws random numbers.
 */
#include "SoftmaxTraining.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace classify {
namespace {

constexpr int kIterations = 600;
constexpr double kStep = 0.3;

void standardise(const std::vector<Example> &examples, PatternModelWeights &model)
{
    for (int f = 0; f < kFeatureCount; ++f) {
        double sum = 0, squares = 0;
        for (const auto &e : examples) {
            sum += e.features[f];
            squares += e.features[f] * e.features[f];
        }
        const double mean = sum / examples.size();
        // Rounding can leave a constant feature's variance slightly below zero, and its square
        // root would be NaN.
        const double spread = std::sqrt(std::max(0.0, squares / examples.size() - mean * mean));
        model.mean[f] = static_cast<float>(mean);
        // A feature that hardly varies gets scale 0, so its input is 0 for each example and its
        // weight stays 0.
        model.scale[f] = spread > 1e-6 ? static_cast<float>(1 / spread) : 0.f;
    }
}

} // namespace

PatternModelWeights fitSoftmax(const std::vector<Example> &examples, double lambda)
{
    PatternModelWeights model{};
    model.featureCount = kFeatureCount;
    standardise(examples, model);
    std::vector<std::array<double, kFeatureCount + 1>> inputs;
    for (const auto &e : examples) {
        std::array<double, kFeatureCount + 1> x;
        for (int f = 0; f < kFeatureCount; ++f)
            x[f] = (e.features[f] - model.mean[f]) * model.scale[f];
        x[kFeatureCount] = 1;
        inputs.push_back(x);
    }
    double totalWeight = 0;
    for (const auto &e : examples)
        totalWeight += e.weight;
    std::vector<std::array<double, kFeatureCount + 1>> w(kModelClasses), gradient(kModelClasses);
    for (auto &row : w)
        row.fill(0);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (auto &row : gradient)
            row.fill(0);
        for (size_t i = 0; i < inputs.size(); ++i) {
            std::array<double, kModelClasses> p{};
            double top = -1e300;
            for (int c = 0; c < kModelClasses; ++c) {
                double s = 0;
                for (int f = 0; f <= kFeatureCount; ++f)
                    s += w[c][f] * inputs[i][f];
                p[c] = s;
                top = std::max(top, s);
            }
            // Subtracting the top score leaves the probabilities unchanged but makes the largest
            // term 1, so nothing overflows: scores 1000 and 998 become 1 and about 0.135.
            double total = 0;
            for (double &s : p)
                total += s = std::exp(s - top);
            for (int c = 0; c < kModelClasses; ++c) {
                const double error =
                    examples[i].weight * (p[c] / total - (examples[i].label == c ? 1 : 0));
                for (int f = 0; f <= kFeatureCount; ++f)
                    gradient[c][f] += error * inputs[i][f];
            }
        }
        for (int c = 0; c < kModelClasses; ++c)
            for (int f = 0; f <= kFeatureCount; ++f) {
                // The last entry is the bias, whose input is 1; the penalty must not pull it
                // towards zero.
                const double penalty = f < kFeatureCount ? lambda * w[c][f] : 0;
                w[c][f] -= kStep * (gradient[c][f] / totalWeight + penalty);
            }
    }
    for (int c = 0; c < kModelClasses; ++c)
        for (int f = 0; f <= kFeatureCount; ++f)
            model.weights[c][f] = static_cast<float>(w[c][f]);
    return model;
}

std::vector<int> stratifiedFolds(const std::vector<int> &labels, int folds, unsigned seed)
{
    std::map<int, std::vector<int>> byLabel;
    for (size_t i = 0; i < labels.size(); ++i)
        byLabel[labels[i]].push_back(static_cast<int>(i));
    std::mt19937 random(seed);
    std::vector<int> fold(labels.size());
    // Not reset between labels, so whole folds also differ in size by at most one: with 5 folds, 7
    // members of one label take 0 1 2 3 4 0 1 and 3 of the next take 2 3 4.
    int next = 0;
    for (auto &[label, members] : byLabel) {
        std::shuffle(members.begin(), members.end(), random);
        for (const int i : members)
            fold[i] = next++ % folds;
    }
    return fold;
}

} // namespace classify
