/*
 * Brings the game to any of its named screens by playing its way there: it loads scenes, taps
 * buttons and ticks the engine by itself. Screens() is the table of names and the steps that open
 * them, built from shared helpers such as MenuPanel, Level and CoinRun. Whatever has to come up is
 * waited for with Until, which throws NotUp when it takes too long, and OpenScreen turns that into
 * a message. An engine must be current before a screen is opened, and steps change its stored keys
 * and selections, which carry over to the next screen opened on the same store.
 */
#include "apps/ScreenTour.h"

#include <functional>
#include <map>

#include "ads/ShowAdsController.h"
#include "apps/PlayCommand.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Translation.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/UiPointer.h"
#include "frontend/menu/SaveWarning.h"
#include "frontend/settings/ControlBindings.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "persistence/Constants.h"
#include "persistence/PersistentKeys.h"

namespace tour {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kScreenSeconds = 20.0;  // for a screen to come up

// Thrown by Until and caught in OpenScreen, so the steps in between need no error handling. `what`
// names the thing waited for.
struct NotUp {
  std::string what;
};

engine::GameObject* Find(const std::string& path) { return engine::FindObject(path); }

bool Shown(const std::string& path) { return engine::IsShown(path); }

// Ticks with a fixed step as fast as the machine allows, with no waiting in real time.
void Frames(int count) {
  for (int i = 0; i < count; ++i) engine::Engine::Current().Tick(kFrame);
}

// Rounds down to whole frames. As a float, kFrame lies a hair above 1/60, so 1.0 gives 59 frames
// and 0.5 gives 29.
void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame)); }

// Asks before the first tick, so a condition that already holds costs no frame. The limit is in
// the engine's time, not the wall clock's, so a slow machine does not run into it sooner.
void Until(const std::function<bool()>& done, const std::string& what) {
  const double end = engine::Engine::Current().time().realtime + kScreenSeconds;
  while (!done()) {
    if (engine::Engine::Current().time().realtime >= end) throw NotUp{what};
    Frames(1);
  }
}

// A player's tap, once the button is up and a tap reaches it.
void Press(const std::string& path) {
  Until(
      [&] {
        // Looked up again on each pass, because the button may not exist yet or may belong to a
        // scene that is about to be replaced.
        engine::GameObject* object = Find(path);
        auto* widget = object ? object->GetComponent<engine::Selectable>() : nullptr;
        // Covering() is asked as well, since a button can be interactable and still lie under a
        // panel that would take the tap.
        return widget && widget->IsInteractable() && !engine::UiPointer::Covering(*widget);
      },
      "a button " + path + " a tap reaches");
  engine::UiPointer::Tap(*Find(path)->GetComponent<engine::Selectable>());
  // Lets the tap take effect before the next step looks at the screen.
  Frames(2);
}

// Empty while no scene is active, so a comparison with a scene's name simply fails and the wait
// goes on.
std::string ActiveScene() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

void Load(const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  Frames(2);
}

// There are two simulated networks, and an ad from either one covers the screen.
bool FullScreenAd() {
  return adnetwork::SimulatedAdNetwork::First().IsShowing() ||
         adnetwork::SimulatedAdNetwork::Mediation().IsShowing();
}

// Banners are up on every screen after the consent screen once they have loaded.
void BannersUp() {
  // Without an ads controller there is nothing to show, and only the wait below remains. The
  // second between loading and showing gives the banner time to arrive.
  if (game::ShowAdsController* ads = game::ShowAdsController::Instance()) {
    ads->showBannerAdsFlag = true;
    ads->LoadBannerAd();
    Wait(1.0);
    ads->ShowBannerAd();
  }
  Wait(1.0);
}

// The consent screen answered, the policy accepted unless `policy` is to be seen.
void Menu(bool acceptPolicy = true) {
  // Stored before the scene loads, so the policy is already accepted when the menu comes up.
  if (acceptPolicy) game::keys::privacyPolicy.Set(1);
  Load("ConsentScene");
  Press("yesButton");
  Until([] { return ActiveScene() == game::Constants::mainMenuName; }, "the menu");
  Frames(5);
  BannersUp();
}

// Starts from the consent screen each time and makes the taps in order. Each Press waits for its
// own button, so a panel in between needs no wait of its own. The last half second lets the opened
// panel settle.
void MenuPanel(const std::vector<std::string>& taps, const std::string& panel) {
  Menu();
  for (const std::string& tap : taps) Press(tap);
  Until([&] { return Shown(panel); }, panel);
  Wait(0.5);
}

// A level of the selection with the bot at the wheel, some seconds into the fight; on a
// first run ever the gift waits for its claim instead (the bot would take it).
void Level(int mode, int env, double seconds = 8.0, bool firstRun = false) {
  // The tutorial flag and the selections are stored before the scene is loaded, so that the level
  // finds them when it starts.
  game::keys::isTutorialCompleted.Set(!firstRun);
  StoreSelections({.mode = mode, .env = env, .level = 0, .vehicle = 0});
  if (!firstRun) {
    auto& bot = engine::GameObject::Create("tourBot");
    // The bot is made before the level loads and would otherwise go with the old scene.
    engine::DontDestroyOnLoad(bot);
    bot.AddComponent<game::PlayerBot>();
  }
  Load(game::Constants::gamePlayName);
  Until(
      [] {
        // The level is ready once the registry holds the player's car and the loading screen is
        // gone; either alone can come too early.
        const auto* registry = game::GameObjectsContainer::Instance();
        return registry && registry->player.get() && !Shown("AssetsLoader");
      },
      "the player's car in the level");
  BannersUp();
  Wait(seconds);
}

// Keeps the bot from acting on the result screens. Without a bot it just runs the one frame, in
// which a destroyed one also gets the time to go.
void StopTheBot() {
  if (engine::GameObject* bot = Find("tourBot")) engine::Destroy(*bot);
  Frames(1);
}

// The level of the mode lost a few seconds in, its result panel up.
void Lost(int mode, const std::string& panel) {
  Level(mode, 0, 3.0);
  StopTheBot();
  // The loss is called directly, so the screen does not depend on how the fight goes.
  game::GameController::Instance()->LevelFail();
  Until([&] { return Shown(panel); }, panel);
  Wait(3.0);  // the survival result counts up before its buttons show
}

// Goes straight to the coin run's scene without the menu. No bot drives here, so the car gets five
// seconds without input.
void CoinRun() {
  StoreSelections({.mode = 3, .env = 0, .level = 0, .vehicle = 0});
  Load(game::Constants::coinRunName);
  Until([] { return game::GameManager::instance() && game::GameManager::instance()->vehicleObj; },
        "the coin run's car");
  BannersUp();
  Wait(5.0);
}

// Built once, on first use. The steps run when a screen is opened, not when the table is made, and
// the order here is the order ScreenNames() gives.
const std::vector<std::pair<std::string, std::function<void()>>>& Screens() {
  static const std::vector<std::pair<std::string, std::function<void()>>> screens{
      {"consent",
       [] {
         Load("ConsentScene");
         Until([] { return Shown("consentPanel"); }, "consentPanel");
       }},
      {"privacy",
       [] {
         // The policy is left unaccepted here, which is what brings its panel up over the menu.
         Menu(false);
         Until([] { return Shown("policyPanel"); }, "policyPanel");
       }},
      {"title", [] { MenuPanel({}, "mainPanel"); }},
      {"mode", [] { MenuPanel({"playButton"}, "modePanel"); }},
      {"arena",
       [] {
         MenuPanel({"playButton", "levelsModeBtn"}, "environmentSelectionPanel");
       }},
      {"garage",
       [] {
         MenuPanel({"playButton", "levelsModeBtn", "environmentBtn0"}, "vehicleSelectionPanel");
       }},
      {"level-grid",
       [] {
         MenuPanel({"playButton", "levelsModeBtn", "environmentBtn0", "selectButton"},
                   "levelSelectionPanel");
       }},
      {"shop", [] { MenuPanel({"shopButton"}, "inventoryPannel"); }},
      {"shop-no-coins",
       [] {
         MenuPanel({"shopButton", "buyHealthButton"}, "errorPannel");
       }},
      {"garage-buy",
       [] {
         MenuPanel({"playButton", "levelsModeBtn", "environmentBtn0", "nextButton", "buyButton"},
                   "notEnoughCashPanel");
       }},
      {"settings", [] { MenuPanel({"settingsButton"}, "settingsPanel"); }},
      {"daily", [] { MenuPanel({"dailyRewardButton"}, "dailyRewardPanel"); }},
      {"timed",
       [] {
         MenuPanel({"dailyRewardButton", "openTimedRewardsButton"}, "timeRewardPanel");
       }},
      {"achievements", [] { MenuPanel({"achievementsButton"}, "achievementsPanel"); }},
      {"free-coins", [] { MenuPanel({"freeCoinsButton"}, "watchVideoStorePanel"); }},
      {"quit", [] { MenuPanel({"quitButton"}, "quitPanel"); }},
      {"loading",
       [] {
         MenuPanel(
             {"playButton", "levelsModeBtn", "environmentBtn0", "selectButton", "levelPlayButton"},
             "sceneLoader");
         // Adds to the half second MenuPanel has already waited, so the loader is seen about a
         // second in.
         Wait(0.5);
       }},
      {"gift",
       [] {
         // A first run brings no bot, so nothing claims the gift before it is seen.
         Level(0, 0, 1.0, true);
         Until([] { return Shown("rewardPannel"); }, "rewardPannel");
       }},
      {"hud-desert", [] { Level(0, 0); }},
      {"hud-city", [] { Level(0, 1); }},
      {"hud-snow", [] { Level(0, 2); }},
      {"hud-jungle", [] { Level(0, 3); }},
      {"pause",
       [] {
         Level(0, 0, 3.0);
         Press("btnPasue");
       }},
      {"pause-settings",
       [] {
         Level(0, 0, 3.0);
         Press("btnPasue");
         Press("btnSettings");
       }},
      {"level-shop",
       [] {
         Level(0, 0, 3.0);
         Press("btnInventory");
       }},
      {"win",
       [] {
         Level(0, 0, 3.0);
         StopTheBot();
         game::GameController* controller = game::GameController::Instance();
         // LevelWin() is a coroutine and has to be handed to its controller to run on over the
         // next frames, unlike the plain call to LevelFail() in Lost.
         controller->StartCoroutine(controller->LevelWin());
         // Waits for the button as well as the panel, so the picture is not taken while the result
         // is still building up.
         Until([] { return Shown("gameWinPanel") && Shown("nextButton_LC"); }, "gameWinPanel");
       }},
      {"game-over", [] { Lost(0, "gameOverPanel"); }},
      {"survival-result", [] { Lost(1, "gameOverPanelSurvivalMode"); }},
      {"coinrun", [] { CoinRun(); }},
      {"coinrun-complete",
       [] {
         CoinRun();
         // Ends the run by a direct call; the four seconds leave time for the result to appear.
         game::GameManager::instance()->MissionComplete();
         Wait(4.0);
       }},
      {"coinrun-fail",
       [] {
         CoinRun();
         game::GameManager::instance()->MissionFail(1);  // time's up, the one way a run fails
         Wait(4.0);
       }},
      {"ad",
       [] {
         Menu();
         // Turned off after Menu(), so an ad on the way there still closes by itself and cannot
         // block the tap, while the one opened below stays up.
         adnetwork::SimulatedAdNetwork::SetAutoClose(false);
         game::ShowAdsController* ads = game::ShowAdsController::Instance();
         ads->showInterstitialAdsFlag = true;
         Until(
             [ads] {
               // The condition itself asks for the ad, again on each pass, because a request made
               // before one has loaded may show nothing.
               ads->ShowInterstitialAd(true, false);
               return FullScreenAd();
             },
             "a full-screen ad");
         Wait(1.0);
       }},
      {"save-warning",
       [] {
         MenuPanel({}, "mainPanel");
         game::SaveWarning* warning = engine::FindObjectOfType<game::SaveWarning>();
         // As a full disk shows it; the next check would hide it again on a store that writes.
         warning->banner->SetActive(true);
         // The text is translated with its placeholder still in it and filled in afterwards, as
         // the lookup needs the unfilled sentence.
         warning->message->text = engine::Fill(
             engine::Tr(
                 "Progress not saved ({1}). It is kept and saved as soon as the disk allows."),
             {"disk full"});
       }},
      {"controls",
       [] {
         MenuPanel({"settingsButton", "controlsButton"}, "controlsPanel");
       }},
      {"display", [] { MenuPanel({"settingsButton", "displayButton"}, "displayPanel"); }},
      {"controls-binding",
       [] {
         // A key bound twice, and the screen waiting for the throttle's new key.
         game::ControlBindings::SetKey("Fire2", 1, "J");
         MenuPanel({"settingsButton", "controlsButton", "Forward_key0"}, "controlsPanel");
       }},
  };
  return screens;
}

}  // namespace

// Taken from the table itself, so the list always matches what OpenScreen() accepts.
const std::vector<std::string>& ScreenNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, open] : Screens()) all.push_back(name);
    return all;
  }();
  return names;
}

// Returns an empty string once the screen is up, otherwise the reason it is not. An unknown name
// is an error text too, not an exception.
std::string OpenScreen(const std::string& name) {
  for (const auto& [screen, open] : Screens()) {
    if (screen != name) continue;
    // Full-screen ads close by themselves once their countdown is over, but on the ad's own
    // screen.
    adnetwork::SimulatedAdNetwork::SetAutoClose(true);
    try {
      open();
      // An ad that came up along the way has to close before the screen counts as open. The ad's
      // own screen is left out: its ad does not close by itself, so this wait would run out and
      // report a failure.
      if (name != "ad") Until([] { return !FullScreenAd(); }, "the full-screen ad closing");
    } catch (const NotUp& missing) {
      // Reads, for example, "title: mainPanel never came up".
      return name + ": " + missing.what + " never came up";
    }
    return {};
  }
  return "no screen named '" + name + "'";
}

}  // namespace tour
