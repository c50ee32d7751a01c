/*
 * Handles a vehicle entering the trigger in two stages. An entry by the player first activates the
 * linked groups and requests a repair; then any vehicle that is near enough and has had no shot
 * yet gets one. The shot's flags are chosen before its camera object is activated, because
 * activation is what starts the shot.
 */
#include "gameplay/arena/CutSceneCameraInit.h"

#include <glm/geometric.hpp>

#include "combat/ai/AIGroup.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "engine/physics/Collider.h"
#include "gameplay/arena/CutSceneCameraController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr float kShotDistance = 10.0f;

void Choose(CutSceneCameraController& shot, bool player, bool boss, bool firstEnemy) {
  shot.isPlayer = player;
  shot.isBoss = boss;
  shot.isFirstEnemy = firstEnemy;
}

void ShowBossComingBar() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (engine::GameObject* bar = registry ? registry->ui.bossComingBar.get() : nullptr)
    bar->SetActive(true);
}

// The shot's subject: the player, else a boss, else the first enemy, else nobody special.
void ChooseSubject(CutSceneCameraController& shot, const engine::GameObject& vehicle) {
  if (vehicle.CompareTag(Constants::playerTag)) return Choose(shot, true, false, false);
  const auto* enemy = vehicle.GetComponent<EnemiesShootingReferences>();
  // Tested before the first-enemy flag, so an enemy with both flags is shown as a boss and brings
  // up the bar.
  if (enemy && enemy->isBoss) {
    Choose(shot, false, true, false);
    ShowBossComingBar();
  } else if (enemy && enemy->isFirstEnemy) {
    Choose(shot, false, false, true);
  } else {
    Choose(shot, false, false, false);
  }
}

}  // namespace

void CutSceneCameraInit::OnTriggerEnter(engine::Collider& other) {
  auto* vehicle = other.gameObject().GetComponentInParent<vehicle::VehicleController>();
  if (!vehicle) return;
  engine::GameObject& car = vehicle->gameObject();
  if (car.CompareTag(Constants::playerTag)) {
    for (const engine::Ref<AIGroup>& group : EnemyInstantiatorToEnable)
      if (AIGroup* enabled = group.get()) enabled->gameObject().SetActive(true);
    // Comes before the distance and once-only checks, so it happens on each entry by the player,
    // with or without a shot.
    vehicle->repairNow = true;
  }

  // Measured from the object whose collider entered, not from the car's root. An entry 14 units
  // out gets no shot and leaves cutScenePlayed unset, so a later, closer entry can still get one.
  const float distance = glm::distance(other.transform().position(), transform().position());
  if (distance >= kShotDistance || vehicle->cutScenePlayed) return;
  engine::GameObject* camera = cameraObject.get();
  auto* shot = camera ? camera->GetComponent<CutSceneCameraController>() : nullptr;
  // Leaves before cutScenePlayed is set, so a trigger without a usable camera does not use up the
  // vehicle's shot.
  if (!shot) return;
  ChooseSubject(*shot, car);
  vehicle->cutScenePlayed = true;
  camera->SetActive(true);
  if (shot->lookAtConstraint) shot->lookAtConstraint->SetSource(0, {&other.gameObject(), 1.0f});
}

}  // namespace game
