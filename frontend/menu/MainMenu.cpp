/*
 * Runs the main menu: it moves between panels, stores the player's choices and pays the daily
 * prizes. Mode and arena go into PlayerPrefsHandler as the player picks them, and StartLevel later
 * reads the mode back to choose the scene. Most moves go through Swap, while settings, inventory,
 * daily reward and quit open on top of the current panel.
 */
#include "frontend/menu/MainMenu.h"

#include "ads/ShowAdsController.h"
#include "audio/MenuSounds.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "frontend/menu/LevelSelection.h"
#include "frontend/menu/StoreLinks.h"
#include "frontend/menu/VehicleSelection.h"
#include "frontend/settings/LanguageButton.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "persistence/ListenerSettings.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "ui/SceneLoader.h"

namespace game {
namespace {

constexpr int kCashModeRewardedAdId = 50;
constexpr int kCoinMode = 3;          // "SelectedMode" of the coin mode
constexpr int kSixthDayVehicles = 9;  // vehicles 0 to 9
constexpr int kAllLevelsOpen = 20;

// Opens a mode at exactly levelsNeeded completed levels or more, and shows the overlay while it is
// closed. The button may be null; the overlay is still updated.
void Gate(engine::Button* button, const engine::Ref<engine::GameObject>& overlay,
          int levelsNeeded) {
  const bool open = PlayerPrefsHandler::LevelsCompleted() >= levelsNeeded;
  if (button) button->interactable = open;
  OtherExtentions::SetActive(overlay, !open);
}

// Adds to the balance, and does nothing when there is no wallet.
void Credit(int coins) {
  if (auto* wallet = Data_Container::Instance()) wallet->SetCoins(wallet->Coins() + coins);
}

}  // namespace

void MainMenu::Start() {
  ApplyModeGates();
  // The time scale is global, so a value left by an earlier scene would also slow or stop the
  // menu.
  engine::Time::SetTimeScale(1.0f);
  // Shown at each start until AcceptPolicy stores the key.
  OtherExtentions::SetActive(policyPanel, !keys::privacyPolicy.Has());
  if (LanguageButton::TakeReopenSettings()) OtherExtentions::SetActive(settingsPanel, true);
  // Only a missing key gets a default, so a player's own choice survives. This has to come before
  // Apply, which reads the sound setting.
  if (!engine::Prefs::HasKey(keys::sound.name)) keys::sound.Set(true);
  if (!keys::controls.Has()) keys::controls.Set(0);
  // The stored volume and mute, not full volume, whenever sound is on.
  ListenerSettings::Apply();
}

void MainMenu::ApplyModeGates() {
  Gate(survivalModeBtn.get(), survivalModeBtnContainerToDisable, kSurvivalModeLevels);
  Gate(freeModeBtn.get(), freeModeBtnContainerToDisable, kFreeModeLevels);
  Gate(cashModeBtn.get(), cashModeBtnContainerToDisable, kCashModeLevels);
}

// The new panel is enabled before the old one is hidden. Whatever its components read in OnEnable
// must be stored before this is called.
void MainMenu::Swap(const Panel& show, const Panel& hide) {
  OtherExtentions::SetActive(show, true);
  OtherExtentions::SetActive(hide, false);
  MenuSounds::Click();
}

void MainMenu::Play() { Swap(modePanel, mainPanel); }

// Modes 0 and 1 go on to the arena choice and modes other than 3 straight to the vehicles. Mode 3
// stays on the mode panel and asks for a rewarded ad; its arena choice opens in
// CashModeRewardedAdCallBack.
void MainMenu::SelectMode(int i) {
  PlayerPrefsHandler::SetSelectedMode(i);
  if (i == 0 || i == 1) {
    Swap(environmentSelectionPanel, modePanel);
  } else if (i == 3) {
    // Set before the ad is requested, so the id is in place when the reward is handled.
    Data_Container::currentRewardedAdId = kCashModeRewardedAdId;
    ShowAdsController* ads = ShowAdsController::Instance();
    if (ads && ads->showRewardedAdsFlag) ads->ShowRewardedAd(false);
  } else {
    Swap(vehicleSelectionPanel, modePanel);
  }
}

void MainMenu::CashModeRewardedAdCallBack() { Swap(environmentSelectionPanel, modePanel); }

void MainMenu::BackFromModeSelection() { Swap(mainPanel, modePanel); }

void MainMenu::SelectEnvironment(int i) {
  PlayerPrefsHandler::SetSelectedEnvironment(i);
  Swap(vehicleSelectionPanel, environmentSelectionPanel);
}

void MainMenu::BackFromEnvironmentSelection() { Swap(modePanel, environmentSelectionPanel); }

void MainMenu::OpenBikesPanel() { Swap(vehicleSelectionPanel, modePanel); }

void MainMenu::OpenGarage() {
  // The flag is set before the swap, so the showroom already knows about the garage visit when it
  // is enabled.
  if (engine::GameObject* panel = vehicleSelectionPanel.get())
    if (auto* showroom = panel->GetComponent<VehicleSelection>()) showroom->garageVisit = true;
  Swap(vehicleSelectionPanel, mainPanel);
}

void MainMenu::OpenSettings() {
  OtherExtentions::SetActive(settingsPanel, true);
  MenuSounds::Click();
}

void MainMenu::CloseSettings() {
  OtherExtentions::SetActive(settingsPanel, false);
  MenuSounds::Click();
}

void MainMenu::OpenInventory() {
  OtherExtentions::SetActive(inventoryPannel, true);
  MenuSounds::Click();
}

void MainMenu::OpenDailyReward() { OtherExtentions::SetActive(dailyRewardPanel, true); }

// Pays the prize of days 1 to 7; other days pay nothing. Prizes are stored first, then whatever is
// on screen is brought up to date.
void MainMenu::OnClaimPrizeDailyRewards(int day) {
  switch (day) {
    case 1:
      Credit(1000);
      break;
    case 2:
      keys::vehicle.Set(6, true);
      break;
    case 3:
      Credit(5000);
      break;
    case 4:
      keys::coinsMode.Set(true);
      if (engine::Button* button = coinsMode.get()) button->interactable = true;
      OtherExtentions::SetActive(cashModeBtnContainerToDisable, false);
      break;
    case 5:
      Credit(20000);
      break;
    case 6:
      for (int vehicle = 0; vehicle <= kSixthDayVehicles; ++vehicle)
        keys::vehicle.Set(vehicle, true);
      // An open showroom keeps its own copy of what is owned, so it has to be told as well.
      if (auto* showroom = engine::FindObjectOfType<VehicleSelection>())
        showroom->MarkOwned(0, kSixthDayVehicles);
      break;
    case 7:
      // Coins and levels are paid as one step; when that fails, the grid is not refreshed. A
      // counter of 20 opens level buttons 0 to 19.
      if (!Data_Container::AllOrNothing("the day 7 prize", [] {
            Credit(50000);
            PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(kAllLevelsOpen);
          }))
        break;
      if (auto* levels = engine::FindObjectOfType<LevelSelection>()) levels->CheckUnlockLevels();
      break;
    default:
      break;
  }
}

void MainMenu::MoreGames() { StoreLinks::OpenSetting("developerPageURL"); }

void MainMenu::RateUs() {
  StoreLinks::OpenRateUs();
  MenuSounds::Click();
}

void MainMenu::OpenPrivacyPolicy() {
  StoreLinks::OpenSetting("privacyPolicyURL");
  MenuSounds::Click();
}

void MainMenu::AcceptPolicy() {
  OtherExtentions::SetActive(policyPanel, false);
  keys::privacyPolicy.Set(1);
}

// Nothing is stored, so the policy panel comes up again at the next start.
void MainMenu::DeclinePolicy() { engine::Application::Quit(); }

void MainMenu::Quit() { OtherExtentions::SetActive(quitPanel, true); }

void MainMenu::QuitYes() { engine::Application::Quit(); }

void MainMenu::QuitNo() { OtherExtentions::SetActive(quitPanel, false); }

// The coin mode is the timed coin run, a scene of its own; every other mode plays in the
// gameplay scene.
std::string MainMenu::SceneOfSelectedMode() {
  return PlayerPrefsHandler::SelectedMode() == kCoinMode ? Constants::coinRunName
                                                         : Constants::gamePlayName;
}

void MainMenu::StartLevel() {
  SceneLoader* loader = sceneLoader.get();
  if (!loader) {
    GameDebugExtensions::LogError("The menu has no loading panel to start the level", true);
    return;
  }
  // The scene name must be set before the object is activated, because a loader with
  // executeInStart set can begin loading as soon as it starts.
  loader->sceneName_s = SceneOfSelectedMode();
  loader->gameObject().SetActive(true);
}

}  // namespace game
