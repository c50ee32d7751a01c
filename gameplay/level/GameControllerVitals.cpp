/*
 * Shows the player's health, kits, NOS and ammunition on the HUD and handles the actions that use
 * them. Counts come from PlayerPrefsHandler, while health is read from the vehicle's
 * VehicleDamage. The Update methods copy the current values once per call, so code that changes a
 * stored count has to call the matching one afterwards. Held buttons just set flags in
 * GameStateHandler, and the recovery and inventory panels slow time while they are open.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "combat/pickups/PickUpsHandler.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/replay/PlayerActions.h"
#include "engine/ui/Animator.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/hud/LowHealthWarning.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

// At this scale 100 real seconds advance game time by 1 second, so play nearly stands still but
// scaled time keeps running.
constexpr float kPanelTimeScale = 0.01f;

void SetLabel(const UI::Label& label, int value) {
  if (label) label->text = engine::FormatNumber(value);
}

// The warning of the recovery paths; above the limit the kit button is refreshed too.
void ApplyLowHealthDisplay(GameController& controller, const UI& ui, const VehicleDamage& damage,
                           bool flagWhileShown) {
  if (ApplyLowHealthWarning(ui, damage.HP, damage.maxXp, flagWhileShown))
    controller.UpdateHealthButtonUi();
}

// A negative stored count (a damaged store) loads as empty clips rather than negative ones.
void LoadClips(weapons::WeaponLauncher& launcher, int count) {
  const int ammunition = std::max(count, 0);
  const bool clipped = launcher.clipSize > 0;
  // With 25 rounds and a clip size of 10 this gives 2 full clips and 5 loose shots; 20 rounds give
  // 2 and 0. A clip size of 0 or less means no clips, so the 25 all become loose shots and the
  // division by zero is avoided.
  launcher.fullClips = clipped ? ammunition / launcher.clipSize : 0;
  launcher.shotsLeft = clipped ? ammunition % launcher.clipSize : ammunition;
}

// The member pointer selects which flag to write, so the press and release handlers share one null
// check. Without a state handler the input is dropped.
void SetHeld(bool GameStateHandler::*button, bool held) {
  if (GameStateHandler* state = GameStateHandler::Instance()) state->*button = held;
}

// Holds plain references, so use it within the current call and do not store it.
struct Player {
  GameObjectsContainer& registry;
  VehicleDamage& damage;
};

// Gives both parts or nothing, which lets the recovery methods do without further null checks.
std::optional<Player> FindPlayer() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return std::nullopt;
  VehicleDamage* damage = registry->Player_Damage_Component();
  if (!damage) return std::nullopt;
  return Player{*registry, *damage};
}

}  // namespace

void GameController::UpdateHealthSlider() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->IsEnvLoaded || !registry->ui.healthSlider) return;
  const VehicleDamage* damage = registry->Player_Damage_Component();
  if (!damage) return;
  // Guards the division below: with a maximum of 0 there is no meaningful fraction, so the slider
  // keeps its last value.
  if (damage->maxXp <= 0) {
    GameDebugExtensions::LogWarning(
        "Player maxXp is " + std::to_string(damage->maxXp) + "; health bar left as it is", this,
        true);
    return;
  }
  // The slider takes a fraction, not points: 30 HP of 120 sets it to 0.25.
  registry->ui.healthSlider->SetValue(damage->HP / static_cast<float>(damage->maxXp));
}

void GameController::UpdateHealthButtonUi() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  const int count = PlayerPrefsHandler::HealthCount();
  SetLabel(registry->ui.healthCountText, count);
  OtherExtentions::SetActive(registry->ui.healthRecoveryButton, count > 0);
}

void GameController::UpdateNOSButtonUi() {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    SetLabel(registry->ui.nosCountText, PlayerPrefsHandler::NosCount());
}

// Besides the buttons and labels, this reloads the launchers from the stored counts. Shots fired
// but not yet written to the store would be given back by a call, so save the counts first.
void GameController::UpdateShootingButtonsUi() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->IsEnvLoaded) return;
  const UI& ui = registry->ui;
  const int bullets = PlayerPrefsHandler::BulletCount();
  const int missiles = PlayerPrefsHandler::MissileCount();
  engine::GameObject* player = registry->player.get();
  if (auto* handler = player ? player->GetComponent<PickUpsHandler>() : nullptr) {
    OtherExtentions::SetActive(handler->missileShooterObject, missiles > 0);
    OtherExtentions::SetActive(handler->bulletShooterObject, bullets > 0);
  }
  if (weapons::WeaponController* arms = registry->Player_Weapons_Component()) {
    for (const auto& entry : arms->launchers) {
      weapons::WeaponLauncher* launcher = entry.get();
      if (!launcher) continue;
      // A shooting button changes only when a launcher of its kind is found; without one it stays
      // as it was, although the count labels below are still updated.
      if (launcher->kind == weapons::WeaponLauncher::kMissiles) {
        LoadClips(*launcher, missiles);
        OtherExtentions::SetActive(ui.missileShootingButton, missiles > 0);
      } else if (launcher->kind == weapons::WeaponLauncher::kBullets) {
        LoadClips(*launcher, bullets);
        OtherExtentions::SetActive(ui.bulletShootingButton, bullets > 0);
      }
    }
  }
  SetLabel(ui.bulletsCountText, bullets);
  SetLabel(ui.missilesCountText, missiles);
}

// Spends one stored kit to heal by half the maximum. At full health no kit is used, but the
// low-health display is still brought up to date.
void GameController::RecoverHealth() {
  const engine::PlayerAct act("GameController.RecoverHealth", *this);
  std::optional<Player> player = FindPlayer();
  if (!player) return;
  VehicleDamage& damage = player->damage;
  if (damage.HP < damage.maxXp) {
    const int kits = PlayerPrefsHandler::HealthCount();
    // The button hides at 0; a call that still gets here must not run the count negative.
    if (kits < 1) {
      GameDebugExtensions::LogWarning("No health kit left to use", this, true);
      return;
    }
    // With a maximum of 100 this asks for 50 points even at 70 HP; keeping the result within the
    // maximum is left to VehicleDamage.
    damage.RecoverHealth(damage.maxXp * 0.5f);
    // Stored before the display call below, which may refresh the kit button from this count; in
    // the other order the button would show the old number.
    PlayerPrefsHandler::SetHealthCount(kits - 1);
  }
  ApplyLowHealthDisplay(*this, player->registry.ui, damage, true);
}

// Heals by a given amount without touching the stored kits, and passes false where the kit version
// passes true for flagWhileShown.
void GameController::RecoverHealth(float healthToRecover) {
  std::optional<Player> player = FindPlayer();
  if (!player) return;
  VehicleDamage& damage = player->damage;
  if (damage.HP < damage.maxXp) damage.RecoverHealth(healthToRecover);
  ApplyLowHealthDisplay(*this, player->registry.ui, damage, false);
}

void GameController::IsNearToDieDangerHealthZone() {
  GameStateHandler* state = GameStateHandler::Instance();
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!state || !registry) return;
  // Over a result screen the panel would freeze it and cover its buttons.
  if (state->recoveryHealthPanelPopUpFlag || state->isLevelWinCalledFlag ||
      state->isLevelFailedCalledFlag)
    return;
  // While this flag is set, further calls return above, so repeated low-health reports do not open
  // the panel again. Nothing in this method clears it.
  state->recoveryHealthPanelPopUpFlag = true;
  OtherExtentions::SetActive(registry->ui.recoverHealthPannel, true);
  OtherExtentions::SetActive(registry->ui.playerControlsPanel, false);
  OtherExtentions::SetActive(registry->ui.indicationCanvas, false);
  // The panel froze the game when it was shown; play creeps on behind it.
  engine::Time::SetTimeScale(kPanelTimeScale);
}

// A press only raises the flag, which stays up until GetButtonUpNOSGas lowers it; the bullet and
// missile pairs work the same way.
void GameController::GetButtonDownNOSGas() {
  const engine::PlayerAct act("GameController.GetButtonDownNOSGas", *this);
  SetHeld(&GameStateHandler::NOSInputFlag, true);
}

void GameController::GetButtonUpNOSGas() {
  const engine::PlayerAct act("GameController.GetButtonUpNOSGas", *this);
  SetHeld(&GameStateHandler::NOSInputFlag, false);
}

void GameController::GetButtonDownShootBullet() {
  const engine::PlayerAct act("GameController.GetButtonDownShootBullet", *this);
  SetHeld(&GameStateHandler::ShootBulletInputFlag, true);
}

void GameController::GetButtonUpShootBullet() {
  const engine::PlayerAct act("GameController.GetButtonUpShootBullet", *this);
  // Each release handler has to clear the same member its press handler set, or the button would
  // count as held from then on.
  SetHeld(&GameStateHandler::ShootBulletInputFlag, false);
}

void GameController::GetButtonDownShootMissile() {
  const engine::PlayerAct act("GameController.GetButtonDownShootMissile", *this);
  SetHeld(&GameStateHandler::ShootMissileInputFlag, true);
}

void GameController::GetButtonUpShootMissile() {
  const engine::PlayerAct act("GameController.GetButtonUpShootMissile", *this);
  SetHeld(&GameStateHandler::ShootMissileInputFlag, false);
}

// The registry is checked before anything changes, so time is not slowed when there is no panel to
// show.
void GameController::OpenInventoryPannel() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  OtherExtentions::SetActive(registry->ui.inventoryPannel, true);
  OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
  engine::Time::SetTimeScale(kPanelTimeScale);
}

void GameController::CloseInventoryPannel() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  OtherExtentions::SetActive(registry->ui.inventoryPannel, false);
  OtherExtentions::SetActive(registry->ui.gamePlayHud, true);
  // What the shop sold must show, and the bought ammunition load, as the HUD comes back.
  UpdateHealthButtonUi();
  UpdateNOSButtonUi();
  UpdateShootingButtonsUi();
  // Sets normal speed outright instead of restoring an earlier value, so a slowdown that was
  // active before the inventory opened ends here too.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace game
