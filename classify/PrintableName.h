#pragma once
// File names as the words output and the error lines show them. A name may hold any byte
// but '/' and NUL: a line break would split its line in two, and an escape sequence would
// reach the user's terminal as a command.

#include <string>

namespace classify {

// `name` with each control character (C0, DEL, and C1 as UTF-8 spells it) shown as '?'.
std::string printableName(const std::string &name);

} // namespace classify
