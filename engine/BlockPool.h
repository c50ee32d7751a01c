#pragma once

#include <cstddef>

namespace engine::detail {

// Memory for the small objects a game makes and drops all the time (routine frames and their
// states): a freed block is kept by its size class and handed out again, so a running game
// stops asking the heap for them once it has seen its busiest moment. Blocks are never given
// back. A sanitizer build takes every block from the heap, so freed memory stays checked.
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  explicit PoolAllocator(const PoolAllocator<U>& /*other*/) {}
  T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
  bool operator==(const PoolAllocator& /*other*/) const = default;
};

}  // namespace engine::detail
