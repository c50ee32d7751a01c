/*
 * Brackets writes in a transaction on the store current at construction; without a Commit, the
 * destructor rolls it back.
 */
#include "engine/StoreTransaction.h"

#include "engine/StoreAccess.h"

namespace engine {

StoreTransaction::StoreTransaction() : store_(CurrentStore()) { store_.BeginTransaction(); }

StoreTransaction::~StoreTransaction() {
  if (open_) store_.RollbackTransaction();
}

void StoreTransaction::Commit() {
  if (!open_) return;
  open_ = false;
  store_.CommitTransaction();
}

}  // namespace engine
