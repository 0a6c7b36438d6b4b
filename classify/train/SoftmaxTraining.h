#pragma once
// Fitting the softmax regression of the learned step, and the stratified folds that its
// settings are chosen by.

#include "PatternModel.h"

#include <vector>

namespace classify {

struct Example {
    PatternFeatures features;
    int label = 0; // a ModelClass
    int print = 0; // examples from the same print (it and its mirror image) share this
    double weight = 1;
};

// Gradient descent on the weighted mean cross-entropy plus lambda/2 times the squared weights.
// The threshold is left for the caller.
PatternModelWeights fitSoftmax(const std::vector<Example> &examples, double lambda);

// fold of each print, 0..folds-1, stratified by `labels` (one per print), shuffled by `seed`.
std::vector<int> stratifiedFolds(const std::vector<int> &labels, int folds, unsigned seed);

} // namespace classify
