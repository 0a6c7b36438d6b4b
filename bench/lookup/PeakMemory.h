#pragma once

// The resident memory of this process, from /proc/self: now, and at its peak since the last
// resetPeakMemory() (Linux lets a process reset its own peak through clear_refs).

#include <QtGlobal>

qint64 residentKib();
qint64 peakResidentKib();
void resetPeakMemory();
