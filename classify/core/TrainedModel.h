#pragma once
// The learned step with the weights trained on the labelled prints, built into the program.

#include "PatternModel.h"

namespace classify {

ModelCall patternByModel(const PatternFeatures &features, const PatternFeatures &mirrored);

} // namespace classify
