/*
 * Ties a store transaction to a scope: construction begins it, and the destructor rolls it back
 * unless Commit ran first.
 */
#include "engine/store/StoreTransaction.h"

#include "engine/Static.h"
#include "engine/store/StoreAccess.h"

namespace engine {
namespace {

Static<int> dropped{0};

}  // namespace

StoreTransaction::StoreTransaction() : store_(CurrentStore()) { store_.BeginTransaction(); }

StoreTransaction::~StoreTransaction() {
  if (open_) store_.RollbackTransaction();
}

bool StoreTransaction::Commit() {
  if (!open_) return true;
  // Cleared before the attempt, so the destructor doesn't roll back after a failed commit.
  open_ = false;
  if (store_.CommitTransaction()) return true;
  ++dropped.get();
  return false;
}

int StoreTransaction::Dropped() { return dropped.get(); }

}  // namespace engine
