#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far: the benchmark binary replaces the global
// operator new with a counting one.
std::uint64_t AllocationCount();

}  // namespace bench
