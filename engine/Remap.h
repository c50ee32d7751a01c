#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

// While alive, every reference copied on this thread is recorded so that, once a template's
// copy is complete, references into the template can be pointed at the copy.
class RemapScope {
 public:
  RemapScope();
  ~RemapScope();
  RemapScope(const RemapScope&) = delete;
  RemapScope& operator=(const RemapScope&) = delete;

  void Map(Object* original, Object* copy) { map_[original] = copy; }
  // Retargets the recorded references; call once every copy exists.
  void Apply();

  static RemapScope* Active();
  void Record(RefBase* copy) { copies_.push_back(copy); }

 private:
  std::unordered_map<Object*, Object*> map_;
  std::vector<RefBase*> copies_;
  RemapScope* previous_;
};

}  // namespace engine
