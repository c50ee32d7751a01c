#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Button.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

// The run-up: a far point to line up from, a near one on the ramp's line, then over the lip.
constexpr float kFarRunUp = 40.0f;
constexpr float kNearRunUp = 22.0f;
constexpr float kPastTheLip = 10.0f;
constexpr float kLegReached = 6.0f;
constexpr float kRunUpSeconds = 20.0f;
constexpr float kReplanSeconds = 0.5f;
constexpr float kCornerPassed = 3.0f;
// Between two ramp runs, and how far an enemy must be for a ramp to come first.
constexpr float kRampRestSeconds = 12.0f;
constexpr float kBusyDistance = 60.0f;
constexpr float kRampRepeatSeconds = 4.0f;  // the trigger's own rest
// Time left in the air that a stunt needs to come round and be caught (flips and rolls) or
// to finish its torque (flat spins).
constexpr float kTurnAirSeconds = 1.1f;
constexpr float kSpinAirSeconds = 0.5f;
constexpr float kLeftTheGround = 0.15f;

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > 1e-4f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Seconds until a body at `height` over flat ground, rising at `rise`, comes down.
float SecondsToGround(float height, float rise) {
  const float g = std::abs(engine::Physics::gravity().y);
  if (g <= 0.0f) return std::numeric_limits<float>::infinity();
  return (rise + std::sqrt(rise * rise + 2.0f * g * std::max(height, 0.0f))) / g;
}

bool Press(const UI::Object& object) {
  engine::GameObject* widget = object.get();
  auto* button =
      widget && widget->activeInHierarchy() ? widget->GetComponent<engine::Button>() : nullptr;
  return button && button->Press();
}

}  // namespace

// Where to steer while a ramp is being run; nothing once it is done or none suits.
std::optional<glm::vec3> PlayerBot::RampRun(engine::GameObject& player,
                                            engine::GameObject* target) {
  const float now = engine::Time::time();
  if (!ramp_) {
    if (now < lastRampAt_ + kRampRestSeconds) return std::nullopt;
    ramp_ = PickRamp(player, target);
    if (!ramp_) return std::nullopt;
    rampLeg_ = 0;
    rampSince_ = now;
    replanAt_ = now;
  }
  const glm::vec3 at = player.transform().position();
  const glm::vec3 lip = ramp_->transform().position();
  const glm::vec3 ahead = Flat(ramp_->transform().forward());
  const GameController* controller = GameController::Instance();
  const bool over = glm::dot(at - lip, ahead) > 2.0f || (controller && controller->inStuntState);
  if (over || now > rampSince_ + kRunUpSeconds) {
    ramp_ = nullptr;
    lastRampAt_ = now;
    return std::nullopt;
  }
  const std::array<glm::vec3, 3> legs{lip - ahead * kFarRunUp, lip - ahead * kNearRunUp,
                                      lip + ahead * kPastTheLip};
  const glm::vec3 leg = legs[static_cast<std::size_t>(rampLeg_)];
  if (rampLeg_ < 2 && glm::length(glm::vec2(leg.x - at.x, leg.z - at.z)) < kLegReached) ++rampLeg_;
  // The far point may lie beyond the ramp itself: go round it on the navigation mesh.
  if (rampLeg_ == 0) return Around(at, leg);
  return legs[static_cast<std::size_t>(rampLeg_)];
}

// The next corner of a path to `goal`, planned again every half second.
glm::vec3 PlayerBot::Around(glm::vec3 at, glm::vec3 goal) {
  const float now = engine::Time::time();
  if (now >= replanAt_) {
    replanAt_ = now + kReplanSeconds;
    engine::NavMeshPath path;
    corners_.clear();
    if (engine::NavMesh::CalculatePath(at, goal, path)) corners_ = path.corners;
  }
  for (std::size_t i = 1; i < corners_.size(); ++i)
    if (glm::length(glm::vec2(corners_[i].x - at.x, corners_[i].z - at.z)) > kCornerPassed)
      return corners_[i];
  return goal;
}

// The nearest ramp whose trigger is ready; with an enemy about, only one on the way to it
// while it is still far off.
PerformStuntInstance* PlayerBot::PickRamp(engine::GameObject& player,
                                          engine::GameObject* target) const {
  const glm::vec3 at = player.transform().position();
  if (target && glm::distance(target->transform().position(), at) < kBusyDistance) return nullptr;
  const float now = engine::Time::time();
  PerformStuntInstance* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (PerformStuntInstance* ramp : engine::FindObjectsOfType<PerformStuntInstance>()) {
    if (now <= ramp->lastPerformedTime + kRampRepeatSeconds) continue;
    const glm::vec3 ahead = Flat(ramp->transform().forward());
    const glm::vec3 runUp = ramp->transform().position() - ahead * kFarRunUp;
    const float distance = glm::distance(runUp, at);
    if (target) {
      const glm::vec3 toTarget = Flat(target->transform().position() - at);
      if (glm::dot(ahead, toTarget) < 0.5f ||
          distance > glm::distance(target->transform().position(), at))
        continue;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = ramp;
    }
  }
  return best;
}

// Off the ground with the stunt buttons up: a flip or roll when there is time for it to come
// round, a flat spin when there is only time for its torque; one press a jump.
void PlayerBot::StuntInTheAir(engine::GameObject& player) {
  auto* car = player.GetComponent<vehicle::VehicleController>();
  auto* body = player.GetComponent<engine::Rigidbody>();
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!car || !body || !registry) return;
  bool grounded = false;
  for (const engine::WheelCollider* wheel : car->wheels())
    grounded = grounded || wheel->isGrounded();
  airborneSeconds_ = grounded ? 0.0f : airborneSeconds_ + engine::Time::deltaTime();
  if (grounded) pressedThisJump_ = false;
  const GameController* controller = GameController::Instance();
  if (pressedThisJump_ || airborneSeconds_ < kLeftTheGround || !controller ||
      controller->inStuntState)
    return;
  const float airLeft = SecondsToGround(player.transform().position().y, body->velocity().y);
  const UI& ui = registry->ui;
  const std::array<UI::Object, 6> turns{ui.frontFlipButton,       ui.backFlipButton,
                                        ui.rightBarrelRollButton, ui.leftBarrelRollButton,
                                        ui.rightFlatSpinButton,   ui.leftFlatSpinButton};
  const std::array<UI::Object, 2> spins{ui.rightFlatSpinButton, ui.leftFlatSpinButton};
  if (airLeft > kTurnAirSeconds)
    pressedThisJump_ = Press(turns[static_cast<std::size_t>(engine::Random::Range(0, 6))]);
  else if (airLeft > kSpinAirSeconds)
    pressedThisJump_ = Press(spins[static_cast<std::size_t>(engine::Random::Range(0, 2))]);
  if (pressedThisJump_) ++stuntButtonsPressed;
}

void PlayerBot::CountStunts() {
  const GameController* controller = GameController::Instance();
  const bool inStunt = controller && controller->inStuntState;
  if (inStunt && !wasInStunt_) ++stuntsStarted;
  wasInStunt_ = inStunt;
}

}  // namespace game
