#pragma once
// Why a network cannot be used, in the user's language: the programs say it once, at
// start-up or for the picture that first needed the network.

#include "FieldNetwork.h"

#include <string>

namespace classify {

std::string networkFailure(const ModelUnavailable &unavailable);

} // namespace classify
