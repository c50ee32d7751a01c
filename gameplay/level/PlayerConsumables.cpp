/*
 * Spends the player's stored nitrous refills, bullets and missiles. Update keeps the tank and its
 * gauge going; FixedUpdate aims the launchers, advances the missile lock and then fires for the
 * buttons held. The fire buttons reach this code as flags on GameStateHandler, and the stored
 * counts are read and written through PlayerPrefsHandler. Every entry point after Awake first asks
 * PlayerVehicle and does nothing on other cars.
 */
#include "gameplay/level/PlayerConsumables.h"

#include "combat/pickups/PickUpsHandler.h"
#include "engine/Time.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/PlayerAim.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Constants.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

constexpr float kRefillBelow = 5.0f;
constexpr float kFullTank = 100.0f;

// What one fire button spends and shows.
struct Ammunition {
  // The member and function pointers let FireHeld and ReleaseButton serve both kinds of ammunition
  // with the same code; a field added here needs a value in both tables below.
  int kind;
  bool GameStateHandler::*held;
  UI::Object UI::*button;
  engine::Ref<engine::GameObject> PickUpsHandler::*gun;
  int (*count)();
  void (*setCount)(int);
};

constexpr Ammunition kBullets{
    weapons::WeaponLauncher::kBullets, &GameStateHandler::ShootBulletInputFlag,
    &UI::bulletShootingButton,         &PickUpsHandler::bulletShooterObject,
    &PlayerPrefsHandler::BulletCount,  &PlayerPrefsHandler::SetBulletCount};
constexpr Ammunition kMissiles{
    weapons::WeaponLauncher::kMissiles, &GameStateHandler::ShootMissileInputFlag,
    &UI::missileShootingButton,         &PickUpsHandler::missileShooterObject,
    &PlayerPrefsHandler::MissileCount,  &PlayerPrefsHandler::SetMissileCount};

void RefreshNosCount() {
  if (GameController* controller = GameController::Instance()) controller->UpdateNOSButtonUi();
}

// The tank fill to show this frame.
float RefillTank(vehicle::VehicleController& vehicle) {
  // Above 5 the tank is left alone and shown as a share of 100, so 50 gives 0.5. At 5 or below one
  // refill is spent if there is one, and the gauge shows 0 for this frame either way; a refilled
  // tank shows from the next frame.
  if (vehicle.nitrous > kRefillBelow) return vehicle.nitrous / kFullTank;
  const int refills = PlayerPrefsHandler::NosCount();
  if (refills >= 1) {
    vehicle.nitrous = kFullTank;
    PlayerPrefsHandler::SetNosCount(refills - 1);
    RefreshNosCount();
  }
  return 0.0f;
}

// Two waits must both be over: one since the last shot of this kind by any launcher, one since
// this launcher's own nextFireTime. With an interval of 0.2 and a last shot at 10.0, the first
// wait ends just after 10.2.
bool IsDue(const weapons::WeaponLauncher& launcher, float lastShotTime) {
  const float now = engine::Time::time();
  return now > lastShotTime + launcher.fireInterval &&
         now > launcher.nextFireTime + launcher.fireInterval && !launcher.reloading;
}

// Out of rounds: the button lets go and disappears.
void ReleaseButton(GameStateHandler& state, const Ammunition& ammunition) {
  // Cleared before the registry is looked up, so the firing stops even when there is no button or
  // gun to hide.
  state.*ammunition.held = false;
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  OtherExtentions::SetActive(registry->ui.*ammunition.button, false);
  engine::GameObject* player = registry->player.get();
  if (auto* handler = player ? player->GetComponent<PickUpsHandler>() : nullptr)
    OtherExtentions::SetActive(handler->*ammunition.gun, false);
}

// The last-shot time holds every other launcher of the kind back: one shot per step.
void FireHeld(weapons::WeaponController& arms, const Ammunition& ammunition, float& lastShotTime,
              GameStateHandler& state) {
  // lastShotTime refers to the caller's field, so a shot from one launcher makes IsDue fail for
  // the later ones in this same loop.
  const int launcherCount = static_cast<int>(arms.launchers.size());
  for (int index = 0; index < launcherCount; ++index) {
    const weapons::WeaponLauncher* launcher = arms.GetLauncher(index);
    if (!launcher || launcher->kind != ammunition.kind || !IsDue(*launcher, lastShotTime)) continue;
    // The stored count is shared by all launchers of the kind, so it is read again for each one
    // that is due.
    const int rounds = ammunition.count();
    if (rounds < 1) {
      ReleaseButton(state, ammunition);
    } else if (arms.Fire(index)) {
      // Only a shot that left spends a round; a launcher may still refuse (switched off, or
      // starting the reload of an emptied clip).
      lastShotTime = engine::Time::time();
      ammunition.setCount(rounds - 1);
    }
    // Runs after each due attempt, whether it fired, was refused or found no rounds.
    if (GameController* controller = GameController::Instance())
      controller->UpdateShootingButtonsUi();
  }
}

}  // namespace

void PlayerConsumables::Awake() {
  vehicle_ = GetComponent<vehicle::VehicleController>();
  if (!vehicle_)
    GameDebugExtensions::LogWarning("PlayerConsumables needs a vehicle controller beside it", this,
                                    true);
}

// The controller's own first-frame refresh runs before the level has spawned this car, so the
// launchers and ammunition counters would wait for the first shot.
void PlayerConsumables::Start() {
  if (!PlayerVehicle()) return;
  RefreshNosCount();
  if (GameController* controller = GameController::Instance())
    controller->UpdateShootingButtonsUi();
}

void PlayerConsumables::Update() {
  vehicle::VehicleController* vehicle = PlayerVehicle();
  if (!vehicle) return;
  // Runs before the registry check, so the tank is refilled even when there is no gauge to show
  // it.
  const float fill = RefillTank(*vehicle);
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (registry && registry->ui.nosImage) registry->ui.nosImage->fillAmount = fill;
}

void PlayerConsumables::FixedUpdate() {
  vehicle::VehicleController* vehicle = PlayerVehicle();
  GameStateHandler* state = GameStateHandler::Instance();
  if (!vehicle || !state) return;
  auto* arms = vehicle->weaponController<weapons::WeaponController>();
  if (!arms) return;
  if (const GameObjectsContainer* registry = GameObjectsContainer::Instance()) {
    // Aiming and locking come before the firing below, so a shot in this step uses the muzzle
    // direction and target set in this step.
    AimAtEnemyAhead(*arms, *registry);
    TrackLock(*arms, *registry);
  }
  if (state->ShootBulletInputFlag) FireHeld(*arms, kBullets, lastBulletShotTime_, *state);
  // Each kind has its own last-shot time, so a bullet and a missile can leave in the same step.
  if (state->ShootMissileInputFlag) FireHeld(*arms, kMissiles, lastMissileShotTime_, *state);
}

// The lock is taken along the first missile launcher; every missile launcher homes on it.
void PlayerConsumables::TrackLock(weapons::WeaponController& arms,
                                  const GameObjectsContainer& registry) {
  weapons::WeaponLauncher* sight = nullptr;
  for (int index = 0; index < static_cast<int>(arms.launchers.size()); ++index) {
    weapons::WeaponLauncher* launcher = arms.GetLauncher(index);
    if (!launcher || launcher->kind != weapons::WeaponLauncher::kMissiles) continue;
    // Track adds the step's time to the lock, so it must run once per step; calling it for each
    // launcher would fill the lock too fast.
    if (!sight) {
      sight = launcher;
      lock_.Track(launcher->transform(), launcher->range, registry, engine::Time::deltaTime());
    }
    // Null until the lock is complete, which also clears a target left from an earlier lock.
    launcher->target = lock_.locked();
  }
}

vehicle::VehicleController* PlayerConsumables::PlayerVehicle() const {
  vehicle::VehicleController* vehicle = vehicle_.get();
  // Checks the tag the vehicle was created with, and gives null when Awake found no vehicle.
  return vehicle && vehicle->creationTag() == Constants::playerTag ? vehicle : nullptr;
}

}  // namespace game
