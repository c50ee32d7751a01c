/*
 * Keeps the shared list of enabled targets; disabling one also clears out entries already gone
 * empty.
 */
#include "packages/indicator/Target.h"

#include <algorithm>

namespace indicator {

void Target::OnEnable() { all->emplace_back(this); }

void Target::OnDisable() {
  std::erase_if(all.get(),
                [this](const engine::Ref<Target>& entry) { return !entry || entry.get() == this; });
}

}  // namespace indicator
