#pragma once

#include "engine/Component.h"

namespace game {

class GameObjectsContainer;

// Drives the player's vehicle for headless autoplay: seeks the nearest enemy, fires while it
// has ammunition and faces its target, boosts on long stretches, uses a health kit when low
// leaves the recovery panel by cancelling and claims the first-run gift. It only uses what a
// player's thumbs reach.
class PlayerBot : public engine::Component {
 public:
  float fireAngleDegrees = 12.0f;
  float bulletRange = 80.0f;
  float missileRange = 60.0f;

 protected:
  void Update() override;

 private:
  void ClaimGift(GameObjectsContainer& registry);
  void Drive(engine::GameObject& player, engine::GameObject* target);
  void Shoot(engine::GameObject& player, engine::GameObject* target);
  void LookAfterHealth();
  void LookAfterCar(engine::GameObject& player);
  engine::GameObject* Errand(engine::GameObject& player) const;

  float stuckSeconds_ = 0.0f;
  float reverseSeconds_ = 0.0f;
  float reverseSteering_ = -0.8f;
  int triesInARow_ = 0;
  float tippedSeconds_ = 0.0f;
};

}  // namespace game
