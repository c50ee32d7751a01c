#include "engine/store/StoreAccess.h"

#include <atomic>

#include "engine/Static.h"

namespace engine {
namespace {

std::atomic<PersistentStore*> current{nullptr};

PersistentStore& Fallback() {
  static const std::unique_ptr<PersistentStore> store = [] {
    auto created = PersistentStore::InMemory();
    // Emptied with the other statics so a new engine never sees the last one's values.
    StaticRegistry::Register([raw = created.get()] { raw->DeleteAll(); });
    return created;
  }();
  return *store;
}

}  // namespace

PersistentStore& CurrentStore() {
  if (PersistentStore* store = current.load(std::memory_order_acquire)) return *store;
  return Fallback();
}

void SetCurrentStore(PersistentStore* store) { current.store(store, std::memory_order_release); }

}  // namespace engine
