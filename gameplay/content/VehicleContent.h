#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"

namespace game {

// Builds the game's vehicle templates from the "vehicles" resource: the player's cars
// ("playerVehicles", the index is the vehicle number) and the enemy cars ("enemyVehicles").
// An entry is a vehicle in the vehicle package's format, optionally on top of a "base" entry of
// the package's list, plus the game's values: look, hit points, ram damage and weapons. Price
// and stunt force stay in the data for the screens that read them.
class VehicleContent {
 public:
  using Template = std::shared_ptr<engine::GameObject>;

  // The templates the vehicles point at: projectiles of their launchers, their death effect.
  struct Shared {
    Template bullet;
    Template missile;
    Template explosion;
    Template rocket;  // the power-up rocket of the player's cars
  };

  static Shared MakeShared();
  // One entry per listed vehicle; null where an entry cannot be built (logged).
  static std::vector<Template> PlayerVehicles(const Shared& shared);
  static std::vector<Template> EnemyVehicles(const Shared& shared);
};

}  // namespace game
