#pragma once
// The learned step with the weights trained on the labelled prints, built into the program.

#include "PatternModel.h"

namespace classify {

// views must not be empty.
ModelCall patternByModel(const std::vector<PrintView> &views);

} // namespace classify
