/*
 * Runs the car stunts. PerformStunt turns a stunt type into a signed strength, starts the matching
 * coroutine and shows a banner; PerformingStunt then drives a ConstantForce on the player's car,
 * puts the car back and, except for flat spins, waits for a landing. inStuntState is shared by
 * these steps and hides the stunt buttons while it is set. UpdatePlayerStuntsStats has to capture
 * the normal centre of mass and camera damping before a stunt, because the coroutine restores
 * those saved values.
 */
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/ParticleSystem.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

using StuntType = GameObjectsContainer::StuntType;

constexpr double kBannerSeconds = 1.0;
constexpr float kTorqueFrames = 30.0f;
constexpr float kLandingCheckFrames = 2.0f;
const glm::vec3 kFlatSpinCentreOfMass{0.0f, 0.5f, 0.0f};

bool IsFlatSpin(StuntType type) {
  return type == StuntType::RightFlatSpin || type == StuntType::LeftFlatSpin;
}
bool IsBarrelRoll(StuntType type) {
  return type == StuntType::RightBarrelRoll || type == StuntType::LeftBarrelRoll;
}

std::vector<UI::Object> Banners(const UI& ui) {
  return {ui.FlatSpinParent, ui.barrelRollParent, ui.BackFlipParent, ui.FrontFlipParent};
}

engine::ConstantForce* StuntForce(GameObjectsContainer& registry) {
  engine::GameObject* player = registry.player.get();
  return player ? player->GetComponent<engine::ConstantForce>() : nullptr;
}

// One wheel on the ground is enough. Null wheels are skipped, and an empty list counts as
// airborne.
bool AnyGrounded(const std::vector<engine::Ref<engine::WheelCollider>>& wheels) {
  for (const auto& wheel : wheels)
    if (wheel && wheel->isGrounded()) return true;
  return false;
}

// Takes the list by value because the coroutine outlives its caller's local vector; a reference
// would dangle after the wait.
engine::Routine HideBanners(std::vector<UI::Object> banners) {
  co_await engine::Wait::Seconds(kBannerSeconds);
  for (const UI::Object& banner : banners) OtherExtentions::SetActive(banner, false);
}

}  // namespace

// The direction lies in the sign of the value; the type passed on merely selects the torque axis,
// so RightFlatSpin stands for both directions here. The flag is set before the coroutine starts,
// since the coroutine's early exit clears it and the reverse order could leave it set.
void GameController::FlatSpin(int value) {
  inStuntState = true;
  UpdateStuntUi();
  StartCoroutine(PerformingStunt(value, StuntType::RightFlatSpin));
}

// As with FlatSpin, a negative value rolls the other way although the type passed on is the same.
void GameController::BarrelRoll(int value) {
  inStuntState = true;
  UpdateStuntUi();
  StartCoroutine(PerformingStunt(value, StuntType::RightBarrelRoll));
}

void GameController::Flip(int value) {
  inStuntState = true;
  UpdateStuntUi();
  StartCoroutine(PerformingStunt(value, StuntType::BackFlip));
}

// The registry, car and force are held as Refs and tested again after the waits, because the scene
// may change while the coroutine is suspended.
engine::Routine GameController::PerformingStunt(int value, StuntType stuntType) {
  engine::Ref<GameObjectsContainer> registry = GameObjectsContainer::Instance();
  engine::Ref<vehicle::VehicleController> car =
      registry ? registry->Player_Vehicle_Component() : nullptr;
  engine::Ref<engine::ConstantForce> force = registry ? StuntForce(*registry) : nullptr;
  // Nothing can be spun, so the flag is taken back and the buttons return; the attempt is not
  // counted as a stunt.
  if (!car || !force) {
    inStuntState = false;
    UpdateStuntUi();
    co_return;
  }
  const float strength = static_cast<float>(value);
  if (IsFlatSpin(stuntType)) {
    // The axis depends on the stunt: y for a flat spin, z for a barrel roll, x for a flip. The
    // centre of mass is moved to suit and put back after the torque phase.
    car->SetCenterOfMass(kFlatSpinCentreOfMass);
    force->relativeTorque = {0.0f, strength, 0.0f};
  } else if (IsBarrelRoll(stuntType)) {
    car->SetCenterOfMass(glm::vec3(0.0f));
    force->relativeTorque = {0.0f, 0.0f, strength};
  } else {
    car->SetCenterOfMass(glm::vec3(0.0f));
    force->relativeTorque = {strength, 0.0f, 0.0f};
  }
  force->SetEnabled(true);
  registry->SetChaseDamping(0.0f, 0.0f);
  // The length is fixed from the current frame time: at 1/60 s it is 30/60 = 0.5 s, at 1/30 s it
  // is 1 s.
  co_await engine::Wait::Seconds(kTorqueFrames * engine::Time::deltaTime());

  if (car) car->SetCenterOfMass(initialComPosition);
  if (force) {
    // Torque ends before the landing wait, so the car comes down without being spun further.
    force->relativeTorque = glm::vec3(0.0f);
    force->SetEnabled(false);
  }
  if (!IsFlatSpin(stuntType) && car) {
    // Collected on the first stunt that needs them and kept in the member for later ones.
    if (wheelColliders.empty())
      for (engine::WheelCollider* wheel : car->wheels()) wheelColliders.emplace_back(wheel);
    // Looks for ground contact about every two frames; the car is tested first so that its removal
    // ends the loop.
    while (car && !AnyGrounded(wheelColliders))
      co_await engine::Wait::Seconds(kLandingCheckFrames * engine::Time::deltaTime());
  }

  DisableActionUi();
  if (registry) registry->SetChaseDamping(tpsRotationDamping, tpsHeightDamping);
  inStuntState = false;
  UpdateStuntUi();
  // A stunt counts once it is over: landed, or a flat spin's torque spent.
  CountForAchievements(PlayCount::Stunts);
}

// Call this while no stunt is running: during one the camera damping is 0 and the centre of mass
// is shifted, and those values would be saved as the normal ones.
void GameController::UpdatePlayerStuntsStats() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->IsEnvLoaded) return;
  if (vehicle::ChaseCamera* camera = registry->mainCameraChaseScript.get()) {
    tpsRotationDamping = camera->rotationDamping;
    tpsHeightDamping = camera->heightDamping;
  }
  if (vehicle::VehicleController* car = registry->Player_Vehicle_Component())
    initialComPosition = car->centerOfMass();
}

void GameController::UpdateStuntUi() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  const UI& ui = registry->ui;
  for (const UI::Object& button :
       {ui.frontFlipButton, ui.backFlipButton, ui.rightBarrelRollButton, ui.leftBarrelRollButton,
        ui.rightFlatSpinButton, ui.leftFlatSpinButton})
    OtherExtentions::SetActive(button, !inStuntState);
}

// Treats the four banners alike, since nothing records which one was shown. Their particles stop
// at once, while the banners themselves stay for another second.
void GameController::DisableActionUi() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  const std::vector<UI::Object> banners = Banners(registry->ui);
  for (const UI::Object& banner : banners)
    if (banner)
      if (auto* burst = banner->GetComponent<engine::ParticleSystem>()) burst->Stop();
  StartCoroutine(HideBanners(banners));
}

// Signs differ by stunt: with strength 100, a right flat spin, a left barrel roll and a front flip
// pass +100, and their opposites pass -100. FlatSpin, BarrelRoll and Flip without a direction
// reach the default and do nothing, so a caller must pick a direction first.
void GameController::PerformStunt(StuntType stuntType, int strength) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  const UI& ui = registry->ui;
  UI::Object banner;
  switch (stuntType) {
    case StuntType::RightFlatSpin:
    case StuntType::LeftFlatSpin:
      FlatSpin(stuntType == StuntType::RightFlatSpin ? strength : -strength);
      banner = ui.FlatSpinParent;
      break;
    case StuntType::RightBarrelRoll:
    case StuntType::LeftBarrelRoll:
      BarrelRoll(stuntType == StuntType::LeftBarrelRoll ? strength : -strength);
      banner = ui.barrelRollParent;
      break;
    case StuntType::BackFlip:
    case StuntType::FrontFlip:
      Flip(stuntType == StuntType::FrontFlip ? strength : -strength);
      banner = stuntType == StuntType::FrontFlip ? ui.FrontFlipParent : ui.BackFlipParent;
      break;
    default:
      return;
  }
  if (!banner) return;
  banner->SetActive(true);
  if (auto* burst = banner->GetComponent<engine::ParticleSystem>()) burst->Play();
}

}  // namespace game
