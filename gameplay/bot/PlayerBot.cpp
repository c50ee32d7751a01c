#include "gameplay/bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/ai/AIGroup.h"
#include "combat/pickups/PickUp.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/vehicle/VehicleReset.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "gameplay/arena/CutSceneCameraInit.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/hud/HealthRecoveryPannel.h"
#include "gameplay/hud/RewardPannelController.h"
#include "gameplay/hud/RewardedItemPannel.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/PlayerAim.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

// An enemy this close and this far off the nose is fought by backing round to it, until it is
// nearly in front.
constexpr float kBehindDistance = 15.0f;
constexpr float kBehindDegrees = 60.0f;
constexpr float kFacedDegrees = 10.0f;  // where backing round stops
constexpr float kPinnedSeconds = 0.8f;
// An enemy this close ahead is shot at while backing away rather than rammed.
constexpr float kHoldOffDistance = 16.0f;
constexpr float kHoldOffDegrees = 25.0f;
// Half the width of a car, for the guns' aim.
constexpr float kTargetHalfWidth = 0.9f;
// Past this distance the chase heads for the car itself: a lead point that far out swings the
// nose about.
constexpr float kLeadDistance = 90.0f;

engine::GameObject* NearestEnemy(GameObjectsContainer& registry, glm::vec3 from) {
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (auto& enemy : registry.enemiesCarContainer) {
    engine::GameObject* e = enemy.get();
    if (!e || !e->activeInHierarchy() || e->IsDestroying()) continue;
    const float d = glm::length(e->transform().position() - from);
    if (d < best) {
      best = d;
      nearest = e;
    }
  }
  return nearest;
}

// Signed angle in degrees from the player's heading to a point, and its distance.
std::pair<float, float> Bearing(engine::GameObject& player, glm::vec3 point) {
  const glm::vec3 local =
      player.transform().InverseTransformDirection(point - player.transform().position());
  return {glm::degrees(std::atan2(local.x, local.z)), glm::length(local)};
}

// The nearest of the objects that `wanted` accepts.
template <class T, class Wanted>
engine::GameObject* Nearest(glm::vec3 from, Wanted wanted) {
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (T* candidate : engine::FindObjectsOfType<T>()) {
    if (!wanted(*candidate)) continue;
    const float d = glm::length(candidate->transform().position() - from);
    if (d < best) {
      best = d;
      nearest = &candidate->gameObject();
    }
  }
  return nearest;
}

float BulletSpeed(engine::GameObject& player) {
  for (const auto* launcher : player.GetComponentsInChildren<weapons::WeaponLauncher>(true))
    if (launcher->kind == weapons::WeaponLauncher::kBullets) return launcher->projectileSpeed;
  return 0.0f;
}

// Where the guns' bullets meet the target: the nose goes there, not to the car itself.
glm::vec3 Lead(engine::GameObject& player, engine::GameObject& target) {
  const glm::vec3 from = player.transform().position();
  if (glm::distance(from, target.transform().position()) > kLeadDistance)
    return target.transform().position();
  return LeadPoint(from, target, BulletSpeed(player));
}

bool Locked(engine::GameObject& player) {
  const auto* consumables = player.GetComponent<PlayerConsumables>();
  return consumables && consumables->missileLock().locked();
}

bool ReleasesWaitingGroups(const CutSceneCameraInit& trigger) {
  for (const auto& group : trigger.EnemyInstantiatorToEnable)
    if (group && !group->gameObject().activeSelf()) return true;
  return false;
}

}  // namespace

void PlayerBot::Update() {
  auto* registry = GameObjectsContainer::Instance();
  if (!registry) {
    if (GameManager* run = GameManager::instance()) RunTheRoute(*run);
    return;
  }
  auto* state = GameStateHandler::Instance();
  if (!state || state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag) return;
  ClaimGift(*registry);
  LookAfterHealth();
  engine::GameObject* player = registry->player.get();
  vehicle::VehicleController* car = registry->Player_Vehicle_Component();
  if (!player || !car) return;
  LookAfterCar(*player);
  CountStunts();
  StuntInTheAir(*player);
  engine::GameObject* target = NearestEnemy(*registry, player->transform().position());
  const glm::vec3 aim = target ? Lead(*player, *target) : glm::vec3(0.0f);
  std::optional<glm::vec3> goal = RampRun(*player, target);
  const bool overARamp = goal.has_value();
  // Out of rounds, ramming is all that is left.
  fighting_ = !goal && target &&
              (PlayerPrefsHandler::BulletCount() > 0 || PlayerPrefsHandler::MissileCount() > 0);
  if (!goal && target && !fighting_) goal = target->transform().position();
  if (fighting_) {
    goal = aim;
  } else if (!goal) {
    if (engine::GameObject* errand = Errand(*player)) goal = errand->transform().position();
  }
  Drive(*player, *car, goal, overARamp);
  Shoot(*player, target, aim);
}

// The first-run gift covers the HUD until its claim button is pressed.
void PlayerBot::ClaimGift(GameObjectsContainer& registry) {
  engine::GameObject* panel = registry.ui.rewardPannel.get();
  if (!panel || !panel->activeInHierarchy()) return;
  if (auto* gift = panel->GetComponent<RewardPannelController>())
    if (engine::GameObject* claim = gift->claimButton.get())
      if (auto* button = claim->GetComponent<engine::Button>()) button->Press();
}

void PlayerBot::LookAfterHealth() {
  auto* registry = GameObjectsContainer::Instance();
  if (auto* offer = registry->ui.rewardedItemPannel.get(); offer && offer->activeInHierarchy()) {
    if (auto* panel = offer->GetComponent<RewardedItemPannel>()) panel->Skip();
    return;
  }
  if (auto* panel = registry->ui.recoverHealthPannel.get(); panel && panel->activeInHierarchy()) {
    if (auto* recovery = panel->GetComponentInChildren<HealthRecoveryPannel>())
      recovery->CancelHealthFill();
    return;
  }
  auto* damage = registry->Player_Damage_Component();
  auto* controller = GameController::Instance();
  if (damage && controller && damage->HP < 0.4f * static_cast<float>(damage->maxXp) &&
      PlayerPrefsHandler::HealthCount() > 0)
    controller->RecoverHealth();
}

// A stunt turns the car over on purpose, and it lands by itself. Off the drivable ground (thrown
// out of the arena) the reset brings it back too.
void PlayerBot::LookAfterCar(engine::GameObject& player) {
  GameController* controller = GameController::Instance();
  const bool stunt = controller && controller->inStuntState;
  const bool tipped = OffTheDrivableGround(player.transform().position()) ||
                      (!stunt && player.transform().up().y < 0.5f);
  tippedSeconds_ = tipped ? tippedSeconds_ + engine::Time::deltaTime() : 0.0f;
  if (tippedSeconds_ < 1.5f) return;
  tippedSeconds_ = 0.0f;
  if (!controller) return;
  controller->BtnClick("btnResetCar");
  ++resetsPressed;
}

// Where to go with no enemy about: a trigger that lets waiting groups out, else a pick-up.
engine::GameObject* PlayerBot::Errand(engine::GameObject& player) const {
  const glm::vec3 at = player.transform().position();
  if (engine::GameObject* trigger = Nearest<CutSceneCameraInit>(at, ReleasesWaitingGroups))
    return trigger;
  return Nearest<PickUp>(at, [](const PickUp& pickUp) {
    const auto* collider = pickUp.GetComponent<engine::Collider>();
    return collider && collider->enabled();
  });
}

// Heads for the goal, boosting on long straight stretches (or over a ramp) and braking above
// `topSpeed`; with no goal it circles.
void PlayerBot::Drive(engine::GameObject& player, vehicle::VehicleController& vehicle,
                      std::optional<glm::vec3> goal, bool boost, float topSpeed) {
  const float dt = engine::Time::deltaTime();
  vehicle::DrivingInput input;
  if (escapeSeconds_ > 0.0f) {
    escapeSeconds_ -= dt;
    input.throttle = escapeThrottle_;
    input.steering = escapeSteering_;
    vehicle.input = input;
    return;
  }
  float wantedTurn = 1.0f;
  if (goal) {
    const auto [angle, distance] = Bearing(player, *goal);
    wantedTurn = angle < 0.0f ? -1.0f : 1.0f;
    input.steering = std::clamp(angle / 35.0f, -1.0f, 1.0f);
    // A run-up point close by and well off the nose: slow down to turn inside it.
    input.throttle = boost && distance < 15.0f && std::abs(angle) > 45.0f ? 0.3f : 1.0f;
    input.boost = (boost || distance > 40.0f) && std::abs(angle) < 10.0f && vehicle.nitrous > 20.0f;
    // An enemy close behind: circling round to it never brings the guns on (it stays inside
    // the turning circle), backing with the wheels turned away swings the nose round to it.
    const bool close = !boost && distance < kBehindDistance;
    backingRound_ = close && (std::abs(angle) > kBehindDegrees ||
                              (backingRound_ && std::abs(angle) > kFacedDegrees));
    if (backingRound_) {
      input.throttle = -1.0f;
      input.steering = -wantedTurn;
      input.boost = false;
    } else if (fighting_ && distance < kHoldOffDistance && std::abs(angle) < kHoldOffDegrees) {
      // An enemy close in front: backing away keeps the guns on it and the cars apart, where
      // driving on would ram it. Backing, the nose turns against the wheels.
      input.throttle = -1.0f;
      input.steering = -input.steering;
      input.boost = false;
    }
    if (vehicle.forwardSpeed() > topSpeed) {
      input.throttle = 0.0f;
      input.brake = 1.0f;
      input.boost = false;
    }
  } else {
    // No enemy yet: circle, so that groups behind the player get to spawn.
    input.throttle = 0.6f;
    input.steering = 0.5f;
  }
  // Pushing without moving, either way: pinned against a wall or by enemies, where it is shot
  // at. It gets out the other way.
  const bool pushing = input.throttle != 0.0f && std::abs(vehicle.forwardSpeed()) < 0.5f;
  stuckSeconds_ = pushing ? stuckSeconds_ + dt : 0.0f;
  if (stuckSeconds_ > kPinnedSeconds) {
    stuckSeconds_ = 0.0f;
    escapeThrottle_ = input.throttle > 0.0f ? -1.0f : 1.0f;
    // Backing out with the wheels turned away from the target swings the nose toward it, so a
    // car pinned against a wall by the enemy it wants comes out facing it; forward, it turns
    // toward it.
    escapeSteering_ = 0.8f * wantedTurn * escapeThrottle_;
    // Each failed try in a row gets out further.
    escapeSeconds_ = std::min(1.2f * static_cast<float>(++triesInARow_), 3.6f);
  }
  if (vehicle.forwardSpeed() > 3.0f) triesInARow_ = 0;
  vehicle.input = input;
}

// Bullets while the lead point lies on the target, missiles while the lock holds.
void PlayerBot::Shoot(engine::GameObject& player, engine::GameObject* target, glm::vec3 aim) {
  auto* controller = GameController::Instance();
  if (!controller) return;
  bool bullets = false;
  bool missiles = false;
  if (target) {
    const auto [angle, distance] = Bearing(player, aim);
    const float onTarget =
        std::max(fireAngleDegrees, glm::degrees(std::atan2(kTargetHalfWidth, distance)));
    bullets = std::abs(angle) < onTarget && distance < bulletRange &&
              PlayerPrefsHandler::BulletCount() > 0;
    missiles = Locked(player) && distance < missileRange && PlayerPrefsHandler::MissileCount() > 0;
  }
  if (bullets)
    controller->GetButtonDownShootBullet();
  else
    controller->GetButtonUpShootBullet();
  if (missiles)
    controller->GetButtonDownShootMissile();
  else
    controller->GetButtonUpShootMissile();
}

}  // namespace game
