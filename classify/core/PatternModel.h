#pragma once
// The learned step: a pattern network (FieldNetwork.h) reads the pattern field of a print
// and of its mirror image, and their class probabilities are averaged, so that a print and
// its mirror get the same call. Below the confidence threshold chosen with the network the
// answer is Unsure.

#include "FieldNetwork.h"
#include "PatternField.h"
#include "PrintAnalysis.h"

namespace classify {

// The field the network reads; the turn network reads the card network's.
const FieldGrid &fieldGrid(Network network);

struct ModelCall {
    Pattern pattern = Pattern::Unsure;
    double confidence = 0; // the called class's probability
};

class PatternModel {
public:
    // network: Card or Photo. Throws ModelUnavailable.
    PatternModel(const std::filesystem::path &file, Network network);

    // field: patternField's blob on the network's grid. Safe to call from several threads.
    ModelCall call(const cv::Mat &field) const;

private:
    double m_threshold;
    FieldNetwork m_network;
};

// The pattern network (Card or Photo) at bundledModelPath(), loaded on first use. Throws
// ModelUnavailable (again on every call) when it cannot be used.
const PatternModel &bundledModel(Network network);

} // namespace classify
