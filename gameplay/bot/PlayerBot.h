#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace vehicle {
class VehicleController;
}

namespace game {

class GameManager;
class GameObjectsContainer;
class PerformStuntInstance;

// Drives the player's vehicle for headless autoplay: seeks the nearest enemy and turns its nose
// to where the shots meet it (leading a moving car), holds off instead of ramming it, fires
// the guns while that point lies on the target and missiles once they are locked on, backs
// round to one close behind, backs out when pinned, boosts on long stretches, uses a health
// kit when low,
// leaves the recovery panel by cancelling and claims the first-run gift. With no enemy about
// it drives through the triggers that let waiting groups out, then over a ramp, then to a
// pick-up; airborne with the stunt buttons up it presses one that has time to land. A car
// that lies tipped over is reset. In the coin run it follows the road to the finish and
// swerves for the coins close ahead. It only uses what a player's thumbs reach.
class PlayerBot : public engine::Component {
 public:
  // The guns fire while the lead point lies this far off the nose, or inside the target's
  // own width when that is wider.
  float fireAngleDegrees = 12.0f;
  float bulletRange = 80.0f;
  float missileRange = 60.0f;
  int stuntsStarted = 0;  // every stunt of the run, from ramps and buttons
  int resetsPressed = 0;  // the reset button, for a car tipped over or thrown out
  int stuntButtonsPressed = 0;

 protected:
  void Update() override;

 private:
  void ClaimGift(GameObjectsContainer& registry);
  void Drive(engine::GameObject& player, vehicle::VehicleController& vehicle,
             std::optional<glm::vec3> goal, bool boost,
             float topSpeed = std::numeric_limits<float>::infinity());
  void Shoot(engine::GameObject& player, engine::GameObject* target, glm::vec3 aim);
  void LookAfterHealth();
  void LookAfterCar(engine::GameObject& player);
  engine::GameObject* Errand(engine::GameObject& player) const;
  // The coin run (PlayerBotCoinRun.cpp).
  void RunTheRoute(GameManager& run);
  std::optional<glm::vec3> NextCoin(engine::GameObject& car) const;
  // Ramps and stunts (PlayerBotStunts.cpp).
  std::optional<glm::vec3> RampRun(engine::GameObject& player, engine::GameObject* target);
  PerformStuntInstance* PickRamp(engine::GameObject& player, engine::GameObject* target) const;
  glm::vec3 Around(glm::vec3 at, glm::vec3 goal);
  void StuntInTheAir(engine::GameObject& player);
  void CountStunts();

  float stuckSeconds_ = 0.0f;
  bool fighting_ = false;       // the goal is where the shots meet an enemy
  bool backingRound_ = false;   // to an enemy close behind
  float escapeSeconds_ = 0.0f;  // getting out of a pin, forward or back
  float escapeThrottle_ = -1.0f;
  float escapeSteering_ = -0.8f;
  int triesInARow_ = 0;
  float tippedSeconds_ = 0.0f;
  engine::Ref<PerformStuntInstance> ramp_;
  int rampLeg_ = 0;  // 0 to the far run-up point, 1 to the near one, 2 over the lip
  float rampSince_ = 0.0f;
  std::vector<glm::vec3> corners_;
  float replanAt_ = 0.0f;
  float lastRampAt_ = -1000.0f;
  float airborneSeconds_ = 0.0f;
  bool pressedThisJump_ = false;
  bool wasInStunt_ = false;
  engine::Ref<GameManager> run_;  // the coin run being driven, and the next route point
  std::vector<glm::vec3> route_;
  std::size_t routePoint_ = 1;
};

}  // namespace game
