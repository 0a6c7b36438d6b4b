#pragma once
// SHA-256, by the system's libcrypto, to check that the model file is the one the program
// was built with.

#include <span>
#include <string>

namespace classify {

// Lower-case hexadecimal digest of `bytes`.
std::string sha256Hex(std::span<const unsigned char> bytes);

} // namespace classify
