#pragma once
// A value that a given share of a sample lies at or below, and the sample's middle.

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

// The middle value of `values`, the upper of the two middle ones for an even count; 0 for none.
template <typename T> T median(std::vector<T> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace classify
