#include "PatternRules.h"

#include <cmath>

namespace classify {

RuleCall patternByRules(const SingularPoints &points)
{
    const size_t cores = points.cores.size(), deltas = points.deltas.size();
    if (cores == 0 && deltas == 0)
        return {Pattern::Arch, 0.6};
    if (cores == 2 || (cores == 1 && deltas == 2))
        return {Pattern::Whorl, 0.7};
    if (cores == 1 && deltas == 0)
        return {Pattern::Loop, 0.5};
    if (cores == 1 && deltas == 1) {
        const cv::Point2f offset = points.deltas[0] - points.cores[0];
        // A delta straight below its core, not far off, makes the tented arch.
        if (offset.y > 0 && std::abs(offset.x) < 0.4 * offset.y)
            return {Pattern::Arch, 0.5};
        return {Pattern::Loop, 0.7};
    }
    return {};
}

} // namespace classify
