#include "AllocCounter.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <cstdlib>
#include <new>

namespace {
uint64_t gCount = 0;

void* countedLib(size_t size) {
    ++gCount;
    return std::malloc(size);
}
void* countedDetour(size_t size, dtAllocHint) { return countedLib(size); }
void* countedRecast(size_t size, rcAllocHint) { return countedLib(size); }
void plainFree(void* p) { std::free(p); }
}  // namespace

namespace bench {

void hookLibraryAllocators() {
    btAlignedAllocSetCustom(countedLib, plainFree);
    dtAllocSetCustom(countedDetour, plainFree);
    rcAllocSetCustom(countedRecast, plainFree);
}

uint64_t allocationCount() { return gCount; }

}  // namespace bench

void* operator new(std::size_t size) {
    ++gCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++gCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
