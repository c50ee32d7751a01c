#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Singleton.h"
#include "persistence/CashModeTarget.h"

namespace game {

class SceneLoader;

// The menu scene's panels and the navigation between them: consent, title, mode, arena,
// vehicle and level choice, the shop, settings, daily rewards and the quit prompt. It gates
// the later modes behind levels won and pays the menu's own daily prizes.
class MainMenu : public Singleton<MainMenu>, public CashModeTarget {
 public:
  using Panel = engine::Ref<engine::GameObject>;

  Panel policyPanel, mainPanel, modePanel, dailyRewardPanel, environmentSelectionPanel,
      vehicleSelectionPanel, inventoryPannel, settingsPanel, quitPanel;
  engine::Ref<engine::Button> coinsMode;
  engine::Ref<SceneLoader> sceneLoader;
  engine::Ref<engine::Button> survivalModeBtn, freeModeBtn, cashModeBtn;
  Panel survivalModeBtnContainerToDisable, freeModeBtnContainerToDisable,
      cashModeBtnContainerToDisable;

  // Levels won before each gated mode opens.
  static constexpr int kSurvivalModeLevels = 3;
  static constexpr int kFreeModeLevels = 6;
  static constexpr int kCashModeLevels = 8;

  void Play();
  void SelectMode(int i);
  void CashModeRewardedAdCallBack() override;
  void BackFromModeSelection();
  void SelectEnvironment(int i);
  void BackFromEnvironmentSelection();
  void OpenBikesPanel();
  // The title's garage: buy and pick a car, then back to the title; no level starts.
  void OpenGarage();
  void OpenSettings();
  void CloseSettings();
  void OpenInventory();
  void OpenDailyReward();
  void OnClaimPrizeDailyRewards(int day);
  void MoreGames();
  void RateUs();
  void OpenPrivacyPolicy();
  void AcceptPolicy();
  void DeclinePolicy();
  void Quit();
  void QuitYes();
  void QuitNo();
  // Sends the loading panel to the scene of the selected mode.
  void StartLevel();
  // The scene the selected mode plays in: the coin run has one of its own.
  static std::string SceneOfSelectedMode();

 protected:
  void Start() override;

 private:
  void ApplyModeGates();
  void Swap(const Panel& show, const Panel& hide);
};

}  // namespace game
