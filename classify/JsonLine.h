#pragma once
// The --json answer for one picture: one JSON object on one line.

#include "Classification.h"

#include <string>
#include <string_view>

namespace classify {

// A JSON string literal with quotes. File names are bytes; any that are not valid UTF-8
// become U+FFFD, so the line is always valid UTF-8 JSON.
std::string jsonString(std::string_view text);

// {"file","class","confidence","cores","deltas","turned","seconds"}, or
// {"file","error","seconds"} for a picture that could not be read; "note" is added when
// there is one. No newline.
std::string jsonLine(const Classification &classification);

} // namespace classify
