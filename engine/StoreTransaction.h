#pragma once

namespace engine {

class PersistentStore;

// Makes the save writes of one step all-or-nothing: they reach the file together at Commit,
// and a crash (or leaving the scope without Commit) drops them all.
class StoreTransaction {
 public:
  StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;
  ~StoreTransaction();

  void Commit();

 private:
  PersistentStore& store_;
  bool open_ = true;
};

}  // namespace engine
