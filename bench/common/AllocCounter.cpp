/*
 * Counts heap allocations by replacing the global operator new and by giving Bullet its own malloc
 * and free functions. Both routes add to process-wide counters that are never reset, so a caller
 * measures a span of frames by subtracting two readings. While the trap is armed, the same routes
 * stop the program at the allocation itself.
 */
#include "AllocCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {
uint64_t gNewCount = 0;
uint64_t gLibCount = 0;
uint64_t gBulletCount = 0;
bool gTrap = false;

void noteAllocation() {
    if (gTrap) __builtin_trap();
}

void* countedLib(size_t size) {
    ++gLibCount;
    noteAllocation();
    return std::malloc(size);
}
void* countedBullet(size_t size) {
    ++gBulletCount;
    return countedLib(size);
}
void plainFree(void* p) {
    std::free(p);
}
}  // namespace

namespace bench {

void hookLibraryAllocators() {
    btAlignedAllocSetCustom(countedBullet, plainFree);
}

uint64_t allocationCount() {
    // Bullet's allocations are already in gLibCount, because countedBullet goes through
    // countedLib; adding gBulletCount would count them twice.
    return gNewCount + gLibCount;
}
uint64_t libraryAllocationCount() {
    return gLibCount;
}
uint64_t bulletAllocationCount() {
    return gBulletCount;
}

void trapAllocationsFromNowOn() {
    gTrap = std::getenv("BENCH_TRAP_ALLOCS") != nullptr;
}
void stopTrappingAllocations() {
    gTrap = false;
}

}  // namespace bench

void* operator new(std::size_t size) {
    ++gNewCount;
    noteAllocation();
    // malloc(0) may return null, which would be taken for exhausted memory here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++gNewCount;
    noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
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
