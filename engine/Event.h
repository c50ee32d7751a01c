#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// An event with any number of listeners. Listeners may subscribe and unsubscribe while the
// event is being raised: a listener removed during a raise is not called afterwards, one
// added during a raise is called from the next raise on. A copy (a cloned object's event)
// shares its listeners' slots with the original.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : list_(other.list_ ? other.list_->Copy() : nullptr) {}
  Event& operator=(const Event& other) {
    if (this != &other) list_ = other.list_ ? other.list_->Copy() : nullptr;
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  ListenerId AddListener(Listener listener) {
    if (!list_) list_ = std::make_shared<List>();
    auto slot = std::make_shared<Slot>(Slot{std::move(listener), false});
    list_->entries.push_back({++list_->lastId, std::move(slot)});
    return list_->lastId;
  }

  void RemoveListener(ListenerId id) {
    if (!list_) return;
    auto& entries = list_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->id == id) {
        it->slot->removed = true;
        if (list_->raising == 0) entries.erase(it);
        return;
      }
    }
  }

  void RemoveAllListeners() {
    if (!list_) return;
    for (auto& entry : list_->entries) entry.slot->removed = true;
    if (list_->raising == 0) list_->entries.clear();
  }

  // Allocates nothing: during a raise the list only grows at its end, and removed entries
  // go when the outermost raise ends.
  void Invoke(Args... args) const {
    if (!list_ || list_->entries.empty()) return;
    // Held here, the list and each slot outlive a listener that removes itself or destroys
    // the object owning this event.
    const std::shared_ptr<List> list = list_;
    const Raise raise(*list);
    const std::size_t count = list->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Slot> slot = list->entries[i].slot;
      if (!slot->removed && slot->listener) slot->listener(args...);
    }
  }

  std::size_t ListenerCount() const {
    std::size_t count = 0;
    if (list_)
      for (const auto& entry : list_->entries) count += entry.slot->removed ? 0 : 1;
    return count;
  }

 private:
  struct Slot {
    Listener listener;
    bool removed;
  };
  struct Entry {
    ListenerId id;
    std::shared_ptr<Slot> slot;
  };
  struct List {
    std::vector<Entry> entries;
    ListenerId lastId = 0;
    int raising = 0;  // raises under way, nested ones included

    std::shared_ptr<List> Copy() const {
      auto copy = std::make_shared<List>();
      copy->lastId = lastId;
      for (const auto& entry : entries)
        if (!entry.slot->removed) copy->entries.push_back(entry);
      return copy;
    }
  };
  struct Raise {
    explicit Raise(List& raised) : list(raised) { ++list.raising; }
    ~Raise() {
      if (--list.raising == 0)
        std::erase_if(list.entries, [](const Entry& entry) { return entry.slot->removed; });
    }
    Raise(const Raise&) = delete;
    Raise& operator=(const Raise&) = delete;
    List& list;
  };

  std::shared_ptr<List> list_;
};

}  // namespace engine
