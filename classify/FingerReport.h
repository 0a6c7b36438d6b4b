#pragma once
// The answer for one hand: a line per finger, then the five-letter code and what to do
// with it in the main window.

#include "Arguments.h"
#include "Classification.h"

#include <array>
#include <string>

namespace classify {

using Hand = std::array<Classification, FingerCount>; // thumb to little finger

// The code for the main window: o for a whorl, x for a loop, ? for anything else,
// unreadable pictures included.
std::string handCode(const Hand &hand);

// Every line, each ending in a newline.
std::string fingerReport(const Hand &hand);

} // namespace classify
