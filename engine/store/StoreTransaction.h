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

  // False when the file refused a part and the whole step was dropped. A step inside another
  // joins it and answers true: the outer one lands or drops the lot.
  bool Commit();

  // Steps dropped since the engine started, so a run can say its save fell behind.
  static int Dropped();

 private:
  PersistentStore& store_;
  bool open_ = true;
};

}  // namespace engine
