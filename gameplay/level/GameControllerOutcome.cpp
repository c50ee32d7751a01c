/*
 * Ends a level run and serves the result and pause buttons. LevelWin and LevelFail mark the
 * outcome in the run's state at once, then show messages and panels in timed steps; the wallet is
 * paid through all-or-nothing saves before the result panel appears. A win's reward can later be
 * tripled by RewardedAdCallBack, which relies on totalReward, rewardPaid and adWatched. Button
 * names reach BtnClick, which looks up an action in a table. Pausing, resuming and leaving share
 * the time scale and the pending freeze held in pauseFreeze, so each way out has to restore both.
 */
#include <string>
#include <string_view>
#include <unordered_map>

#include "ads/ShowAdsController.h"
#include "analytics/GameAnalyticsController.h"
#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/vehicle/VehicleReset.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/replay/PlayerActions.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "frontend/menu/StoreLinks.h"
#include "gameplay/hud/LevelFailControllerSurvivalMode.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/level/SoundMangerGP.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "persistence/ListenerSettings.h"
#include "persistence/PlayerPrefsHandler.h"
#include "retention/PlayCount.h"
#include "ui/SceneLoader.h"

namespace game {
namespace {

constexpr int kTripledRewardAdId = 11;
constexpr int kWinBaseReward = 1000;
constexpr int kRewardPerKill = 500;
constexpr int kRewardMultiplier = 3;
constexpr int kLastLevel = 19;
constexpr float kWinTimeScale = 0.3f;
constexpr float kPauseGraceSeconds = 0.05f;
// Nearly stopped but not zero, unlike the 0 that LevelFailCoroutine sets behind the loss panel.
constexpr float kPausedTimeScale = 0.0001f;

void Write(const UI::Label& label, const std::string& text) {
  if (engine::Text* shown = label.get()) shown->text = text;
}

void ShowResultButtons(const UI& ui, bool visible) {
  OtherExtentions::SetActive(ui.mainMenuButton_LC, visible);
  OtherExtentions::SetActive(ui.retryButton_LC, visible);
  OtherExtentions::SetActive(ui.nextButton_LC, visible);
}

// The event comes in as a member pointer, so a win and a fail report exactly the same arguments.
// With no analytics controller nothing is sent.
void Report(void (GameAnalyticsController::*event)(int, int, int)) {
  if (GameAnalyticsController* analytics = GameAnalyticsController::Instance())
    (analytics->*event)(PlayerPrefsHandler::SelectedMode(), 0, PlayerPrefsHandler::SelectedLevel());
}

void SwitchOffPlayerWeapons(const GameObjectsContainer& registry) {
  engine::GameObject* player = registry.player.get();
  if (!player) return;
  for (weapons::WeaponController* weapons :
       player->GetComponentsInChildren<weapons::WeaponController>(true)) {
    // A controller on the vehicle's own object must not take the whole vehicle with it.
    if (&weapons->gameObject() == player)
      weapons->SetEnabled(false);
    else
      weapons->gameObject().SetActive(false);
  }
}

// Keeps the launchers collected earlier when the player is gone.
void CollectPlayerLaunchers(GameController& controller, const GameObjectsContainer& registry) {
  engine::GameObject* player = registry.player.get();
  if (!player) return;
  controller.weaponLaunchers.clear();
  for (weapons::WeaponLauncher* launcher :
       player->GetComponentsInChildren<weapons::WeaponLauncher>(true))
    controller.weaponLaunchers.emplace_back(launcher);
}

void ShowLauncherDisplays(const GameController& controller, bool visible) {
  for (const auto& launcher : controller.weaponLaunchers) {
    // The references were collected earlier, and a launcher may have been destroyed since.
    if (!launcher) continue;
    launcher->showCrosshair = visible;
    launcher->showHud = visible;
  }
}

void FillResult(GameController& controller, const UI& ui, int enemiesKilled) {
  using engine::FormatNumber;
  Write(ui.rewardKillTextLW, FormatNumber(kWinBaseReward));
  Write(ui.totalKillTextLW, FormatNumber(enemiesKilled));
  // SaveWin pays this very figure, so it must be set first. With 7 kills it is 7 x 500 + 1000 =
  // 4500, and the tripled offer below shows 13500.
  controller.totalReward = enemiesKilled * kRewardPerKill + kWinBaseReward;
  Write(ui.totalRewardGainTextLW, FormatNumber(controller.totalReward));
  Write(ui.rewardSumTextLW,
        engine::Fill(
            engine::TrN("{1} + {2} x {3} kill = {4}", "{1} + {2} x {3} kills = {4}", enemiesKilled),
            {FormatNumber(kWinBaseReward), FormatNumber(kRewardPerKill),
             FormatNumber(enemiesKilled), FormatNumber(controller.totalReward)}));
  Write(ui.get3XCoinsBaseTextLW,
        FormatNumber(controller.totalReward) + " X " + FormatNumber(kRewardMultiplier));
  Write(ui.get3XCoinsFinalTextLW, FormatNumber(controller.totalReward * kRewardMultiplier));
}

// A lost level pays nothing: the panel says what the run got to and what the wallet holds.
void ShowLossStats(const UI& ui) {
  const GameStateHandler* state = GameStateHandler::Instance();
  const Data_Container* wallet = Data_Container::Instance();
  // Without the run's state there are no kills to report and the label keeps its text; a missing
  // wallet is merely shown as 0 coins.
  if (!state) return;
  Write(ui.gameOverStatsText,
        engine::Fill(engine::Tr("KILLS {1} / {2}   NO LEVEL REWARD   YOUR COINS {3}"),
                     {engine::FormatNumber(state->enemiesKilled),
                      engine::FormatNumber(state->totalEnimiesToKill),
                      engine::FormatNumber(wallet ? wallet->Coins() : 0)}));
}

// Only winning the last unlocked level opens the next one; replays unlock nothing.
void UnlockNextLevel() {
  const int unlocked = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv();
  // The unlocked value is a count while the selected level starts at 0. With 5 unlocked, winning
  // level 4 raises the count to 6; winning level 2 again leaves both the unlock and the completion
  // count alone.
  if (unlocked != PlayerPrefsHandler::SelectedLevelWRTEnv() + 1) return;
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(unlocked + 1);
  PlayerPrefsHandler::SetLevelsCompleted(PlayerPrefsHandler::LevelsCompleted() + 1);
  PlayerPrefsHandler::SetIstTutorialCompleted(true);
}

void SelectNextLevel() {
  const int next = PlayerPrefsHandler::SelectedLevelWRTEnv() + 1;
  // Level 18 leads to 19, and 19 stays at 19, so winning the last level offers it again.
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(next > kLastLevel ? kLastLevel : next);
}

void LoadScene(const std::string& sceneName) {
  const GameObjectsContainer* registry = GameObjectsContainer::Instance();
  SceneLoader* loader = registry ? registry->ui.sceneLoader.get() : nullptr;
  if (!loader) {
    GameDebugExtensions::LogError("No scene loader to load " + sceneName, true);
    return;
  }
  // The name goes in before the loader's object is switched on, so it is already there when the
  // loader becomes active.
  loader->sceneName_s = sceneName;
  loader->gameObject().SetActive(true);
}

void ReloadScene() {
  if (const engine::Scene* active = engine::SceneManager::GetActiveScene())
    LoadScene(active->name());
}

// Odd completion counts send the player back to the menu between levels.
void LoadMainMenuOrReload() {
  // With 3 levels completed the menu comes next, with 4 the current scene is loaded again. Since
  // only a first win raises the count, replaying levels keeps giving the same answer.
  if (PlayerPrefsHandler::LevelsCompleted() % 2 != 0)
    LoadScene(Constants::mainMenuName);
  else
    ReloadScene();
}

// The freeze a pause schedules must not land after the game was resumed or left.
void Unpause(GameController& controller) {
  controller.pauseFreeze.Stop();
  if (GameStateHandler* state = GameStateHandler::Instance()) state->isGamePaused = false;
}

// The reward lands in the same save step as the unlock, at the win, so a kill or a quit on
// the win panel can keep neither or both; leaving the panel pays nothing more.
void SaveWin(GameController& controller) {
  // The save's result becomes rewardPaid. When the save fails the flag is false, and
  // RewardedAdCallBack then refuses to triple a reward that never reached the wallet.
  controller.rewardPaid = Data_Container::AllOrNothing("the level's win and its reward", [&] {
    UnlockNextLevel();
    CountForAchievements(PlayCount::Wins);
    Data_Container::CoinsAddition(controller.totalReward);
    CountForAchievements(PlayCount::Coins, controller.totalReward);
  });
}

// These three modes end on the survival panel with a reward based on kills. Any other mode gets
// the plain loss panel and no pay. LevelFail and LevelFailCoroutine both ask here, so the payment
// and the panel agree.
bool ShowsSurvivalResult() {
  const auto mode = static_cast<LevelController::LevelType>(PlayerPrefsHandler::SelectedMode());
  return mode == LevelController::LevelType::SurvivalMode ||
         mode == LevelController::LevelType::FreeMode ||
         mode == LevelController::LevelType::CashMode;
}

// The survival panel's reward is paid when the run ends, before the panel counts it up, so
// a quit or an early retry still keeps it. It stands as the run's reward, as a win's does.
void SaveSurvivalReward(GameController& controller, int kills) {
  const int reward = LevelFailControllerSurvivalMode::RewardFor(kills);
  // With nothing to pay, totalReward and rewardPaid keep their values and no save is made.
  if (reward <= 0) return;
  controller.totalReward = reward;
  controller.rewardPaid = Data_Container::AllOrNothing("the survival reward", [reward] {
    Data_Container::CoinsAddition(reward);
    CountForAchievements(PlayCount::Coins, reward);
  });
}

void Pause(GameController& controller, GameObjectsContainer& registry) {
  OtherExtentions::SetActive(registry.ui.gamePlayHud, false);
  OtherExtentions::SetActive(registry.ui.indicationCanvas, false);
  OtherExtentions::SetActive(registry.ui.pausePanel, true);
  // Gathered again at each pause, so launchers added since the last one are hidden too. Resume
  // turns the displays back on from this same list.
  CollectPlayerLaunchers(controller, registry);
  ShowLauncherDisplays(controller, false);
  // A freeze still pending from an earlier press is stopped before its handle is overwritten;
  // without this it would run on with nothing left to cancel it.
  controller.pauseFreeze.Stop();
  // Starting the routine does not hold up this function: the flag and the mute below take effect
  // at once, and the time scale drops 0.05 seconds later.
  controller.pauseFreeze =
      controller.StartCoroutine(controller.SetTimeScale(kPauseGraceSeconds, kPausedTimeScale));
  if (GameStateHandler* state = GameStateHandler::Instance()) state->isGamePaused = true;
  ListenerSettings::SetPauseMute(true);
}

// Takes back what Pause did. Unpause matters even though the time scale is already 1: on a resume
// within the 0.05 seconds of grace, the pending freeze would otherwise still land and stop the
// running game.
void Resume(GameController& controller, GameObjectsContainer& registry) {
  ListenerSettings::SetPauseMute(false);
  controller.SetTimeScale(1.0f);
  OtherExtentions::SetActive(registry.ui.gamePlayHud, true);
  OtherExtentions::SetActive(registry.ui.indicationCanvas, true);
  OtherExtentions::SetActive(registry.ui.pausePanel, false);
  ShowLauncherDisplays(controller, true);
  Unpause(controller);
}

// Both not-now buttons put the panel away for the rest of the run (the flag stays set). A
// vehicle whose hit went below 0 was waiting on the panel for its death, which comes now.
void CloseRecoveryPanel(GameController& controller, GameObjectsContainer& registry) {
  OtherExtentions::SetActive(registry.ui.recoverHealthPannel, false);
  OtherExtentions::SetActive(registry.ui.playerControlsPanel, true);
  controller.SetTimeScale(1.0f);
  Unpause(controller);
  VehicleDamage* damage = registry.Player_Damage_Component();
  // The test is strict, so a vehicle at exactly 0 is not killed here. It comes last, when the
  // panel is gone and time runs normally, because Dead may start the end of the run.
  if (damage && damage->HP < 0.0f) damage->Dead();
}

// Only while the run is on: a won or lost level keeps its car where it came to rest.
void ResetPlayerCar(GameController&, GameObjectsContainer& registry) {
  const GameStateHandler* state = GameStateHandler::Instance();
  // Both flags are set as soon as an outcome is called, before its messages appear, so the button
  // stops working from that moment.
  if (state && (state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag)) return;
  if (engine::GameObject* car = registry.player.get()) PlaceOnWheels(*car);
}

using ButtonAction = void (*)(GameController&, GameObjectsContainer&);

// Maps the names passed to BtnClick to their actions. They must match letter for letter, including
// the spelling of btnPasue. The table is built on the first call and kept; its keys are views of
// string literals, which last as long as the program. The lambdas capture nothing, which is what
// lets them convert to plain function pointers.
const std::unordered_map<std::string_view, ButtonAction>& ButtonActions() {
  static const std::unordered_map<std::string_view, ButtonAction> actions{
      {"btnNext",
       [](GameController& controller, GameObjectsContainer&) {
         controller.SetTimeScale(1.0f);
         // The next level is stored before any scene is loaded, because LoadEnv reads the stored
         // level when it builds the new run.
         SelectNextLevel();
         Unpause(controller);
         LoadMainMenuOrReload();
       }},
      {"btnRetry",
       [](GameController& controller, GameObjectsContainer&) {
         ListenerSettings::SetPauseMute(false);
         controller.SetTimeScale(1.0f);
         LoadMainMenuOrReload();
         Unpause(controller);
       }},
      {"btnMainMenu",
       [](GameController& controller, GameObjectsContainer&) {
         ListenerSettings::SetPauseMute(false);
         Unpause(controller);
         controller.SetTimeScale(1.0f);
         LoadScene(Constants::mainMenuName);
       }},
      {"btnPasue", Pause},
      {"btnResume", Resume},
      {"btnNotNow", CloseRecoveryPanel},
      {"btnNotNowRewarded", CloseRecoveryPanel},
      {"btnResetCar", ResetPlayerCar},
      // The video offers on these panels pay through their own screens.
      {"btnWatchVideoHealth", [](GameController&, GameObjectsContainer&) {}},
      {"btnWatchVideoGranade", [](GameController&, GameObjectsContainer&) {}},
      {"btnWatchVideoGetReward", [](GameController&, GameObjectsContainer&) {}},
  };
  return actions;
}

}  // namespace

engine::Routine GameController::LevelWin() {
  // Gives a registry that is not there yet one frame to appear; if it is still missing the win is
  // only logged.
  if (!GameObjectsContainer::Instance()) co_await engine::Wait::Frame();
  engine::Ref<GameObjectsContainer> registry = GameObjectsContainer::Instance();
  engine::Ref<GameStateHandler> state = GameStateHandler::Instance();
  if (!registry || !state) {
    GameDebugExtensions::LogError("Level won without a gameplay registry or level state", this,
                                  true);
    co_return;
  }
  Report(&GameAnalyticsController::LevelCompleteEvent);
  // The recovery panel may have slowed time, so the normal scale comes back before the timed steps
  // below.
  if (state->recoveryHealthPanelPopUpFlag) {
    OtherExtentions::SetActive(registry->ui.recoverHealthPannel, false);
    SetTimeScale(1.0f);
  }
  // Hidden until the end of this routine, so these buttons cannot take the player away before the
  // reward has been saved.
  ShowResultButtons(registry->ui, false);
  state->isLevelWinCalledFlag = true;
  OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
  if (SoundMangerGP* sound = registry->soundManagerGp.get()) sound->PlayLevelWinSound();
  SwitchOffPlayerWeapons(*registry);
  co_await engine::Wait::Seconds(0.4);
  // The registry and the state may be destroyed while the routine waits. They are held as
  // references and tested again after each wait, before the next use.
  if (!registry || !state) co_return;

  OtherExtentions::SetActive(registry->ui.congratulationsTextGameObject, true);
  OtherExtentions::SetActive(registry->ui.survivedTextGameObject, true);
  co_await engine::Wait::Seconds(2.0);
  if (!registry || !state) co_return;

  // Comes before SaveWin because it works out totalReward, which SaveWin adds to the wallet.
  FillResult(*this, registry->ui, state->enemiesKilled);
  OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
  OtherExtentions::SetActive(registry->ui.pausePanel, false);
  OtherExtentions::SetActive(registry->ui.levelWinEffectsContainer, false);
  OtherExtentions::SetActive(registry->ui.indicationCanvas, false);
  CollectPlayerLaunchers(*this, *registry);
  ShowLauncherDisplays(*this, false);
  state->isLevelWinCalledFlag = true;
  SetTimeScale(kWinTimeScale);
  // A fail called during the 2.4 seconds of waiting takes precedence: the win is neither saved nor
  // shown, and the fail's own routine brings up its panel.
  if (!state->isLevelFailedCalledFlag) {
    SaveWin(*this);
    OtherExtentions::SetActive(registry->ui.gameWinPanel, true);
    OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
  }
  co_await engine::Wait::Seconds(1.0);
  // Only the registry is needed from here on, so the run's state is not tested again.
  if (registry) ShowResultButtons(registry->ui, true);
}

void GameController::LevelFail() {
  Report(&GameAnalyticsController::LevelFailEvent);
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  GameStateHandler* state = GameStateHandler::Instance();
  if (!registry || !state) {
    GameDebugExtensions::LogError("Level lost without a gameplay registry or level state", this,
                                  true);
    return;
  }
  // Tested before the flag is set on the next step, so a second call cannot pay the survival
  // reward twice. The steps after it do run again on a repeated call.
  if (!state->isLevelFailedCalledFlag && ShowsSurvivalResult())
    SaveSurvivalReward(*this, state->enemiesKilled);
  state->isLevelFailedCalledFlag = true;
  // As at a win: the recovery panel goes, and its slow motion with it, or the result would
  // wait minutes behind a frozen panel.
  if (engine::GameObject* panel = registry->ui.recoverHealthPannel.get();
      panel && panel->activeSelf()) {
    panel->SetActive(false);
    SetTimeScale(1.0f);
  }
  OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
  OtherExtentions::SetActive(registry->ui.indicationCanvas, false);
  if (SoundMangerGP* sound = registry->soundManagerGp.get()) sound->PlayLevelFailSound();
  // The groups go at once, not after the waits, so none is active while the fail messages are
  // shown.
  if (LevelController* level = registry->levelController.get())
    for (AIGroup* group : level->gameObject().GetComponentsInChildren<AIGroup>(true))
      group->gameObject().SetActive(false);
  StartCoroutine(LevelFailCoroutine());
}

engine::Routine GameController::LevelFailCoroutine() {
  co_await engine::Wait::Seconds(0.4);
  // Fetched only after the first wait, then held as a reference across the second, so the later
  // test notices if the registry was destroyed in between.
  engine::Ref<GameObjectsContainer> registry = GameObjectsContainer::Instance();
  if (!registry) co_return;
  OtherExtentions::SetActive(registry->ui.filedToSurvivedTextGameObject, true);
  OtherExtentions::SetActive(registry->ui.tryAgainTextGameObject, true);
  co_await engine::Wait::Seconds(2.0);
  if (!registry) co_return;

  OtherExtentions::SetActive(registry->ui.levelFailEffectsContainer, false);
  if (ShowsSurvivalResult()) {
    OtherExtentions::SetActive(registry->ui.gameOverPanelSurvivalMode, true);
    // Time runs on behind the survival panel, while the plain loss panel stops it at 0. The retry
    // and main-menu actions set it back to 1, so the stop does not carry over into the next scene.
    SetTimeScale(1.0f);
  } else {
    ShowLossStats(registry->ui);
    OtherExtentions::SetActive(registry->ui.gameOverPanel, true);
    SetTimeScale(0.0f);
  }
  OtherExtentions::SetActive(registry->ui.gamePlayHud, false);
}

// This and the two handlers after it repeat the steps of btnMainMenu, btnRetry and btnNext in the
// button table. A change to how a run is left has to be made in both places.
void GameController::MainMenuPressedOnLevelWin() {
  ListenerSettings::SetPauseMute(false);
  Unpause(*this);
  SetTimeScale(1.0f);
  LoadScene(Constants::mainMenuName);
}

void GameController::RetryPressedOnLevelWin() {
  ListenerSettings::SetPauseMute(false);
  SetTimeScale(1.0f);
  LoadMainMenuOrReload();
  Unpause(*this);
}

void GameController::NextPressedOnLevelWin() {
  SetTimeScale(1.0f);
  SelectNextLevel();
  Unpause(*this);
  LoadMainMenuOrReload();
}

void GameController::ShowRewardedAdLevelWinPannel() {
  // The id is recorded before the video is requested, and stays set even when no ads controller is
  // there or rewarded ads are switched off.
  Data_Container::currentRewardedAdId = kTripledRewardAdId;
  ShowAdsController* ads = ShowAdsController::Instance();
  if (ads && ads->showRewardedAdsFlag) ads->ShowRewardedAd(false);
}

void GameController::RewardedAdCallBack() {
  // The pending id outlives the video, so a stray second payout must not triple again, and
  // one before the win's reward was saved has nothing to triple.
  if (adWatched || !rewardPaid) {
    GameDebugExtensions::LogWarning(
        adWatched ? "The level reward was already tripled" : "No saved level reward to triple",
        this, true);
    return;
  }
  // The single reward is in the wallet since the win: the video adds the other two.
  const int extra = totalReward * (kRewardMultiplier - 1);
  // For a reward of 4500, extra is 9000, which brings the wallet's share to 13500. A failed save
  // returns before adWatched is set, so a later callback can still pay.
  if (!Data_Container::AllOrNothing("the tripled level reward", [extra] {
        Data_Container::CoinsAddition(extra);
        CountForAchievements(PlayCount::Coins, extra);
      }))
    return;
  adWatched = true;
  // Raised only after the save succeeded, so the label shows the full sum that was paid.
  totalReward *= kRewardMultiplier;
  if (const GameObjectsContainer* registry = GameObjectsContainer::Instance()) {
    Write(registry->ui.totalRewardGainTextLW, engine::FormatNumber(totalReward));
    OtherExtentions::SetActive(registry->ui.watchVideo3xButton, false);
  }
}

void GameController::BtnClick(const std::string& name) {
  const engine::PlayerAct act("GameController.BtnClick", *this, name);
  const auto& actions = ButtonActions();
  const auto action = actions.find(name);
  // An unknown name is only a warning and changes nothing. It is checked before the registry, so a
  // misspelt button is reported as such even when the registry is missing too.
  if (action == actions.end()) {
    GameDebugExtensions::LogWarning("No action for the button " + name, this, true);
    return;
  }
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) {
    GameDebugExtensions::LogError("No gameplay registry for the button " + name, this, true);
    return;
  }
  action->second(*this, *registry);
}

// The scale belongs to the engine and not to this controller, so each path that leaves a slowed or
// stopped run has to set it back to 1.
void GameController::SetTimeScale(float timeScaleValue) {
  engine::Time::SetTimeScale(timeScaleValue);
}

// Stopping this routine during its wait leaves the scale untouched, which is how Unpause cancels a
// pause that has not yet taken hold. Once the wait is over, stopping it undoes nothing and the
// scale must be set again.
engine::Routine GameController::SetTimeScale(float waitTime, float timeScaleValue) {
  co_await engine::Wait::Seconds(waitTime);
  SetTimeScale(timeScaleValue);
}

// The configured store page already ends with this app's identifier, so it opens as it is.
void GameController::RateUs() { StoreLinks::OpenRateUs(); }

}  // namespace game
