#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far, by any allocator: the benchmark binary puts a
// counter in front of malloc, calloc, realloc and the aligned forms (operator new ends there).
std::uint64_t AllocationCount();

}  // namespace bench
