#pragma once
// The training tools allocate and free frame-sized buffers for every picture; kept by malloc
// rather than handed back to the system each time, they cost no fresh page faults.

#include <malloc.h>

namespace classify::train {

inline constexpr int kKeptBuffer = 1 << 30; // bytes, more than a 12-megapixel float frame

// Call once, before the first picture.
inline void keepLargeBuffers()
{
    mallopt(M_MMAP_THRESHOLD, kKeptBuffer);
    mallopt(M_TRIM_THRESHOLD, kKeptBuffer);
}

} // namespace classify::train
