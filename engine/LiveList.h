#pragma once

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/Static.h"

namespace engine {

// The switched-on components of one kind, in the order they were switched on. The components
// keep it themselves (Add in OnEnable, Remove in OnDisable), so code that asks for them every
// frame need not walk the scene. A new engine starts with it empty.
template <class T>
class LiveList {
 public:
  const std::vector<Ref<T>>& All() const { return list_.get(); }
  void Add(T* component) { list_->emplace_back(component); }
  void Remove(const T* component) {
    std::erase_if(list_.get(),
                  [component](const Ref<T>& entry) { return !entry || entry.get() == component; });
  }

 private:
  Static<std::vector<Ref<T>>> list_{};
};

}  // namespace engine
