#pragma once
// A value that a given share of a sample lies at or below.

#include <algorithm>
#include <vector>

namespace classify {

// The value at `share` (0 to 1) of `values` in order, rounded down to a sample; 0 for none.
template <typename T> T quantile(std::vector<T> values, double share)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + static_cast<long>(share * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace classify
