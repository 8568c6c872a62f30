#include "frame_stats.h"

#if defined(ZEPH_FRAME_STATS)

#include "log.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<unsigned long> g_allocations{0};
unsigned long g_resources = 0;
unsigned long g_textRedraws = 0;
unsigned long g_frames = 0;
// Counters as they stood at the end of the warm-up frames.
constexpr unsigned long kWarmUpFrames = 30;
unsigned long g_allocationsAtWarmUp = 0;
unsigned long g_resourcesAtWarmUp = 0;
unsigned long g_textRedrawsAtWarmUp = 0;

void* Allocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every heap allocation of the proxy's C++ code goes through these (the runtime is linked
// statically into the DLL, so they replace the operators for the proxy alone).
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zeph::stats {

void CountResource() {
    ++g_resources;
}

void CountTextRedraw() {
    ++g_textRedraws;
}

void FramePresented() {
    if (++g_frames == kWarmUpFrames) {
        g_allocationsAtWarmUp = g_allocations.load();
        g_resourcesAtWarmUp = g_resources;
        g_textRedrawsAtWarmUp = g_textRedraws;
    }
}

void Report() {
    if (g_frames <= kWarmUpFrames)
        return;
    const unsigned long allocations = g_allocations.load();
    ZephLog("ZEPH:stats: frames %lu, after frame %lu: heap allocations %lu, resources created %lu, text "
            "redrawn %lu times\r\n",
            g_frames, kWarmUpFrames, allocations - g_allocationsAtWarmUp, g_resources - g_resourcesAtWarmUp,
            g_textRedraws - g_textRedrawsAtWarmUp);
}

} // namespace zeph::stats

#endif
