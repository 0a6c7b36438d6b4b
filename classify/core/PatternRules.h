#pragma once
// The textbook reading of singular points: no core is an arch; a core with a delta off to
// one side is a loop, with a delta right below it a tented arch; two cores, or a core
// between two deltas, is a whorl.

#include "PrintAnalysis.h"
#include "SingularPoints.h"

namespace classify {

struct RuleCall {
    Pattern pattern = Pattern::Unsure;
    double confidence = 0;
};

RuleCall patternByRules(const SingularPoints &points);

} // namespace classify
