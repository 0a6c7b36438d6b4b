#pragma once
// Why a network cannot be used, in the user's language: the installation is at fault, and
// the file is named so that it can be checked.

#include "FieldNetwork.h"

#include <string>

namespace classify {

std::string networkFailure(const ModelUnavailable &unavailable);

} // namespace classify
