#include "engine/BlockPool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB; larger ones go to the heap

struct FreeBlock {
  FreeBlock* next;
};

// Per thread, so no lock is needed; routines only run on the main thread.
thread_local std::array<FreeBlock*, kClasses> freeBlocks{};

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
  const std::size_t size = bytes == 0 ? 1 : bytes;
  const std::size_t kind = ClassOf(size);
  if (!kPooled || kind >= kClasses) return ::operator new(size);
  if (FreeBlock* block = freeBlocks[kind]) {
    freeBlocks[kind] = block->next;
    return block;
  }
  return ::operator new((kind + 1) * kGranule);
}

void PoolFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t kind = ClassOf(bytes == 0 ? 1 : bytes);
  if (!kPooled || kind >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeBlocks[kind];
  freeBlocks[kind] = freed;
}

}  // namespace engine::detail
