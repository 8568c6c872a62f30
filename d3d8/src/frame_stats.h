// Counters of the proxy's own work, kept only in the counting test build (ZEPH_FRAME_STATS):
// heap allocations made by the proxy's code, Direct3D resources it created and text drawn again
// into a texture. The benchmark reads the report line to confirm that a steady frame allocates
// and creates nothing, and a test that the time string is not drawn again every frame.
#pragma once

namespace zeph::stats {

#if defined(ZEPH_FRAME_STATS)
void CountResource();
void CountTextRedraw();
void FramePresented();
void Report();
#else
inline void CountResource() {}
inline void CountTextRedraw() {}
inline void FramePresented() {}
inline void Report() {}
#endif

} // namespace zeph::stats
