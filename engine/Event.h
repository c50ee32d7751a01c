#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// An event with any number of listeners. Listeners may subscribe and unsubscribe while the
// event is being raised: a listener removed during a raise is not called afterwards, one
// added during a raise is called from the next raise on.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener listener) {
    auto slot = std::make_shared<Slot>(Slot{std::move(listener), false});
    slots_.push_back({++lastId_, slot});
    return lastId_;
  }

  void RemoveListener(ListenerId id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if (it->id == id) {
        it->slot->removed = true;
        slots_.erase(it);
        return;
      }
    }
  }

  void RemoveAllListeners() {
    for (auto& entry : slots_) entry.slot->removed = true;
    slots_.clear();
  }

  void Invoke(Args... args) const {
    if (slots_.empty()) return;
    auto snapshot = slots_;
    for (auto& entry : snapshot)
      if (!entry.slot->removed && entry.slot->listener) entry.slot->listener(args...);
  }

  std::size_t ListenerCount() const { return slots_.size(); }

 private:
  struct Slot {
    Listener listener;
    bool removed;
  };
  struct Entry {
    ListenerId id;
    std::shared_ptr<Slot> slot;
  };
  std::vector<Entry> slots_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
