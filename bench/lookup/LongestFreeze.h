#pragma once

// How long a change freezes the window: the change runs from the event loop, as a choice by
// the user would, while a 1 ms heartbeat timer notes every time the loop comes round. The
// longest gap between two beats, up to a quiet spell after the change, is the freeze, with
// whatever the change leaves for later (layout, painting) included.

#include <functional>

double longestFreezeSeconds(const std::function<void()> &change);
