#pragma once

namespace game {

// What the wallet calls on the watch-video store when reward 0 pays out. The store (a
// component) implements it and registers itself in Data_Container::watchVideoStore.
class WatchVideoStoreTarget {
 public:
  virtual ~WatchVideoStoreTarget() = default;
  virtual void WatchVideoSuccess(int videoNo) = 0;
};

}  // namespace game
