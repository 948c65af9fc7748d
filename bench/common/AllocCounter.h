#pragma once
// Heap allocations made by this process since start: operator new, and (once hooked) Bullet's
// own allocator.
#include <cstdint>

namespace bench {

// Routes the physics library's allocations through the counter; call first.
void hookLibraryAllocators();
// Every allocation: operator new and the libraries' allocators.
uint64_t allocationCount();
// Only the libraries' allocators, and of those only Bullet's.
uint64_t libraryAllocationCount();
uint64_t bulletAllocationCount();
// With the environment variable BENCH_TRAP_ALLOCS set, the first allocation after this call
// stops the program (run it under gdb to see who allocates in steady state).
void trapAllocationsFromNowOn();
void stopTrappingAllocations();

}  // namespace bench
