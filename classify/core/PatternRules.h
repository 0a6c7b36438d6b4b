#pragma once
// The textbook reading of singular points: no core is an arch; a core with a delta off to
// one side is a loop, with a delta right below it a tented arch; two cores, or a core
// between two deltas, is a whorl. Alone it is too easily misled by a crease or a smudge,
// so it is one of the learned step's inputs rather than the answer.

#include "PrintAnalysis.h"
#include "SingularPoints.h"

namespace classify {

Pattern patternByRules(const SingularPoints &points);

} // namespace classify
