#include "PatternRules.h"

#include <cmath>

namespace classify {

Pattern patternByRules(const SingularPoints &points)
{
    const size_t cores = points.cores.size(), deltas = points.deltas.size();
    if (cores == 0 && deltas == 0)
        return Pattern::Arch;
    if (cores == 2 || (cores == 1 && deltas == 2))
        return Pattern::Whorl;
    if (cores == 1 && deltas == 0)
        return Pattern::Loop;
    if (cores == 1 && deltas == 1) {
        const cv::Point2f offset = points.deltas[0] - points.cores[0];
        // A delta straight below its core, not far off, makes the tented arch.
        if (offset.y > 0 && std::abs(offset.x) < 0.4 * offset.y)
            return Pattern::Arch;
        return Pattern::Loop;
    }
    return Pattern::Unsure;
}

} // namespace classify
