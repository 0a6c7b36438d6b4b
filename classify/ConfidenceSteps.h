#pragma once
// Where the words for a confidence change (很有把握, 比较有把握, 没把握), shared by the
// classifier and the recognition window. Free of OpenCV, so the window's slot state can use it.

namespace classify {

inline constexpr double SureFrom = 0.85;
inline constexpr double FairlySureFrom = 0.65;

} // namespace classify
