#pragma once

// The resident memory of this process, from /proc/self: now, and at its peak since the last
// ResetPeakMemory() (Linux lets a process reset its own peak through clear_refs).

#include <QtGlobal>

qint64 ResidentKib();
qint64 PeakResidentKib();
void ResetPeakMemory();
