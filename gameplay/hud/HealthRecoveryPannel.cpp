#include "gameplay/hud/HealthRecoveryPannel.h"

#include <string>

#include "ads/ShowAdsController.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/replay/PlayerActions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

constexpr int kHealthRecoveryAdId = 10;
constexpr int kCountdownSeconds = 10;

bool RunIsOver(const GameStateHandler& state) {
  return state.isLevelWinCalledFlag || state.isLevelFailedCalledFlag;
}

// Back to play: the panel away, the controls back, full speed. A won or lost run has its own
// screen and time scale, which the controls must not cover.
void ResumePlay(GameObjectsContainer& registry, GameStateHandler& state) {
  if (RunIsOver(state)) {
    OtherExtentions::SetActive(registry.ui.recoverHealthPannel, false);
    return;
  }
  engine::Time::SetTimeScale(1.0f);
  OtherExtentions::SetActive(registry.ui.recoverHealthPannel, false);
  OtherExtentions::SetActive(registry.ui.playerControlsPanel, true);
  OtherExtentions::SetActive(registry.ui.indicationCanvas, true);
  state.recoveryHealthPanelPopUpFlag = false;
}

}  // namespace

void HealthRecoveryPannel::OnEnable() {
  engine::Time::SetTimeScale(0.0f);
  OtherExtentions::SetActive(health3DModel, true);
  _time = kCountdownSeconds;
  ShowTime();
  countdown_ = StartCoroutine(Countdown());
}

void HealthRecoveryPannel::OnDisable() {
  // Switching the component off alone would leave the countdown running.
  countdown_.Stop();
  OtherExtentions::SetActive(health3DModel, false);
}

// Real time: the game itself is frozen behind the panel.
engine::Routine HealthRecoveryPannel::Countdown() {
  while (_time > 0) {
    co_await engine::Wait::RealSeconds(1.0);
    --_time;
    ShowTime();
  }
}

void HealthRecoveryPannel::ShowTime() {
  if (timerText) timerText->text = engine::FormatNumber(_time);
}

void HealthRecoveryPannel::ConfirmToWatchVideo() {
  Data_Container::currentRewardedAdId = kHealthRecoveryAdId;
  ShowAdsController* ads = ShowAdsController::Instance();
  if (ads && ads->showRewardedAdsFlag) ads->ShowRewardedAd(false);
}

void HealthRecoveryPannel::HealthRecoveryCallBack() {
  PlayerPrefsHandler::SetHealthCount(PlayerPrefsHandler::HealthCount() + 1);
  if (GameController* controller = GameController::Instance()) controller->RecoverHealth();
  gameObject().SetActive(false);
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  GameStateHandler* state = GameStateHandler::Instance();
  if (registry && state) ResumePlay(*registry, *state);
}

void HealthRecoveryPannel::CancelHealthFill() {
  const engine::PlayerAct act("HealthRecoveryPannel.CancelHealthFill", *this);
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  GameStateHandler* state = GameStateHandler::Instance();
  if (state && state->recoveryHealthPanelPopUpFlag) ResumePlay(*registry, *state);
  // At exactly 0 the vehicle lives on; only a hit that went below 0 waits here for its death.
  VehicleDamage* damage = registry->Player_Damage_Component();
  if (damage && damage->HP < 0.0f) damage->Dead();
}

}  // namespace game
