#pragma once

#include <string>

#include "persistence/PersistentKeys.h"

namespace game {

// Direct wallet access for the achievement rewards; unlike Data_Container it raises no
// coin event.
class PlayerPrefsSubHandler {
 public:
  static inline const std::string coinsString{keys::coins.name};

  static int Coins();
  static void SetCoins(int value);
};

}  // namespace game
