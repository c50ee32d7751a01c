#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// Builds pick-ups by the names the level and kill-reward data use: "Health", "Bullets",
// "Missile", "NOS" (consumables), "HealthKit", "MoneyBriefcase", "MoneyPack", "VideoCase"
// (world items) and "Coins"; a "PickUp" suffix ("HealthPickUp") names the same.
class PickUpContent {
 public:
  // Puts the pick-up's parts under `root` (its holder, and below that the trigger with the
  // pick-up component and its look). False, logged, for an unknown name.
  static bool Fill(const std::string& name, engine::GameObject& root);
};

}  // namespace game
