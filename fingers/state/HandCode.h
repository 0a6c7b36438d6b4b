#pragma once
// The five fingers' code as the main window takes it, thumb first.

#include "SlotState.h"

#include <QString>

#include <array>

namespace fingers {

inline constexpr int FingerCount = 5;
using Hand = std::array<SlotState, FingerCount>;

// Five letters, o, x or '?', e.g. "oxx?o".
QString handCode(const Hand &hand);

// True when `code` is five letters of o and x only: the main window can show its reading.
bool isCompleteCode(const QString &code);

} // namespace fingers
