#pragma once
// Heap allocations made by this process since start: operator new, and (once hooked) Bullet's
// and Recast/Detour's own allocators.
#include <cstdint>

namespace bench {

// Routes the physics and navigation libraries' allocations through the counter; call first.
void hookLibraryAllocators();
uint64_t allocationCount();

}  // namespace bench
