#pragma once
// The client fixes the C library allocator's thresholds when it draws on a software rasteriser, so that the
// rasteriser's per-frame scratch stays in the heaps instead of being mapped and handed back every frame. The
// bare programs allocate under the same rules on a software adapter, or their figures would compare the
// allocator's defaults rather than the drawing. Header-only: the bare programs link nothing of ours.

#include <malloc.h>

namespace vandel::bench {

inline void allocate_as_the_client_on_software() {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
}

}  // namespace vandel::bench
