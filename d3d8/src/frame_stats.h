// Counters of the proxy's own work, kept only in the counting test build (ZEPH_FRAME_STATS):
// heap allocations made by the proxy's code and Direct3D resources it created. The benchmark
// reads the report line to confirm that a steady frame allocates and creates nothing.
#pragma once

namespace zeph::stats {

#if defined(ZEPH_FRAME_STATS)
void CountResource();
void FramePresented();
void Report();
#else
inline void CountResource() {}
inline void FramePresented() {}
inline void Report() {}
#endif

} // namespace zeph::stats
