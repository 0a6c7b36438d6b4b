#pragma once
// The learned step: a softmax (multinomial logistic) regression from the print's features
// to whorl, left loop, right loop and arch. Left and right loops are told apart because
// their orientation pictures are mirror images that a linear model cannot lump together;
// they add up to one loop afterwards. Below the confidence threshold the answer is Unsure.

#include "PrintAnalysis.h"
#include "PrintViews.h"

#include <array>

namespace classify {

enum ModelClass { ModelWhorl, ModelLeftLoop, ModelRightLoop, ModelArch, kModelClasses };

struct PatternModelWeights {
    int featureCount;                                // kFeatureCount when the weights were trained
    float mean[kFeatureCount];                       // features are standardised first
    float scale[kFeatureCount];                      // by (value - mean) * scale
    float weights[kModelClasses][kFeatureCount + 1]; // the last column is the bias
    float threshold;                                 // least confidence for an answer
};

using ClassProbabilities = std::array<double, kModelClasses>;

ClassProbabilities classProbabilities(const PatternModelWeights &model,
                                      const PatternFeatures &features);

// The average over the views of the print and their mirror images, the mirrors' left and
// right loops swapped back: the model then answers the same for a print and its mirror.
// views must not be empty.
ClassProbabilities allViews(const PatternModelWeights &model, const std::vector<PrintView> &views);

struct ModelCall {
    Pattern pattern = Pattern::Unsure;
    double confidence = 0; // the called pattern's probability, loops summed
};

ModelCall decide(const ClassProbabilities &probabilities, double threshold);

} // namespace classify
