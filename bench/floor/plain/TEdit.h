#pragma once
#include "PlainControls.h"
