#pragma once

namespace game {

// The services that live for the whole run (wallet hub, ad policy, sound players,
// analytics): whichever
// scene opens first makes them.
class PersistentServices {
 public:
  static void Add();
};

}  // namespace game
