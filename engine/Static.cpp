/*
 * Keeps the reset callbacks in a function-local list, so statics in other files can register
 * during start-up in whatever order they are initialized.
 */
#include "engine/Static.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void StaticRegistry::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticRegistry::ResetAll() {
  for (auto& reset : Resets()) reset();
}

}  // namespace engine
