#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"

namespace game {

// Wraps work for a network callback: whatever thread calls the result, the work runs on the
// main thread at the start of the next frame (or never, once this engine is gone).
template <class... Args>
std::function<void(Args...)> OnMainThread(std::type_identity_t<std::function<void(Args...)>> work) {
  return
      [queue = engine::Engine::Current().mainThreadHandle(), work = std::move(work)](Args... args) {
        if (auto alive = queue.lock()) alive->Post([work, args...] { work(args...); });
      };
}

}  // namespace game
