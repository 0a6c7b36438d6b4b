#pragma once
// The answers in words, for people: a line per picture, or for a whole hand a line per
// finger, then the five-letter code and what to do with it in the main window.

#include "Arguments.h"
#include "Classification.h"

#include <string>
#include <vector>

namespace classify {

// The code for the main window: o for a whorl, x for a loop, ? for anything else,
// unreadable pictures included. `hand` holds five pictures, thumb to little finger.
std::string handCode(const std::vector<Classification> &hand);

// Every line, each ending in a newline. Five pictures are read as a hand, fewer one by one.
std::string wordsReport(const std::vector<Classification> &pictures);

} // namespace classify
