/*
 * Drives the game through its own menu buttons, level after level, and reports what the save holds
 * afterwards. RunCareer builds the engine, puts a bot in place and calls PlayOneLevel in a loop;
 * the steps there go through Pilot, which ticks the engine until a panel or button is up.
 * Decisions such as what to buy or which arena to enter are read from the stored player figures
 * between presses. A screen that stays away during a level throws ScreenTimeout, which ends the
 * career with code 3.
 */
#include "apps/CareerCommand.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "apps/PlayCommand.h"
#include "apps/ReplayCommand.h"
#include "economy/InventoryController.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/StateHash.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/window/UiPointer.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/menu/VehicleSelection.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/replay/PlayerControlScope.h"
#include "persistence/Constants.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/PlayerPrefsSubHandler.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kScreenSeconds = 30.0;  // for a panel or a scene to come up
constexpr int kEnvironments = 4;
constexpr int kLastUnlockCounter = 21;
// Ammunition is topped up below these counts, as far as the coins go.
constexpr int kLowBullets = 150;
constexpr int kLowMissiles = 20;
// Coins kept back from a vehicle purchase for the next top-up.
constexpr int kAmmunitionReserve = 1500;

using game::PlayerPrefsHandler;
using game::PlayerPrefsSubHandler;

// The bot's own sums and differences of stored figures, which may lie anywhere in 32 bits.
long long Wide(int value) { return value; }

// Thrown by Pilot; the text names what was awaited and becomes the start of the "did not come up
// in time" message.
struct ScreenTimeout {
  std::string what;
};

engine::GameObject* Find(const std::string& path) { return engine::FindObject(path); }

bool Shown(const std::string& path) { return engine::IsShown(path); }

// What lies over the shown button and takes its taps; null when none does.
engine::GameObject* Covering(const std::string& path) {
  auto* button = Find(path)->GetComponent<engine::Button>();
  return button ? engine::UiPointer::Covering(*button) : nullptr;
}

class Pilot {
 public:
  Pilot(engine::Engine& engine, std::ostream* progress) : engine_(engine), progress_(progress) {}

  // Tests the condition before the clock, so one that already holds costs no frame and one met on
  // the last frame still counts. Time moves on through Tick here, so a condition may depend on
  // frames run by this loop.
  void Until(const std::function<bool()>& done, const std::string& what,
             double seconds = kScreenSeconds) {
    const double end = engine_.time().realtime + seconds;
    while (!done()) {
      if (engine_.time().realtime >= end) throw ScreenTimeout{what};
      engine_.Tick(kFrameSeconds);
    }
  }
  // Taps a button as a player would, once it is up and nothing covers it, and lets the
  // frame run.
  void Press(const std::string& path) {
    try {
      // Shown has to come first: Covering looks the object up and uses it without a null check.
      Until([&] { return Shown(path) && !Covering(path); }, path);
    } catch (const ScreenTimeout&) {
      // No frame ran since the last failed test, so a button that is shown now must be covered,
      // and Covering gives an object whose name can be reported.
      if (!Shown(path)) throw;
      throw ScreenTimeout{path + " (under " + Covering(path)->name + ")"};
    }
    // A shown object without a Button component passes the wait, since Covering gives null for it,
    // and is caught here.
    auto* button = Find(path)->GetComponent<engine::Button>();
    if (!button || !engine::UiPointer::Tap(*button)) throw ScreenTimeout{"a working " + path};
    // Callers read coins or ownership right after a press, so the tap gets its frame before they
    // do.
    engine_.Tick(kFrameSeconds);
  }
  void Screen(const std::string& panel, const std::string& line) {
    Until([&] { return Shown(panel); }, panel);
    if (progress_) *progress_ << line << "\n";
  }

 private:
  engine::Engine& engine_;
  std::ostream* progress_;
};

struct Totals {
  int played = 0;
  int won = 0;
  long long earned = 0;
  long long spent = 0;
};

// Buys bundles while the count is under `low` and the coins go further than the price.
int TopUp(Pilot& pilot, const std::string& button, int (*count)(), int low) {
  // The price is not needed here: a press that leaves the coins as they were counts as a refusal
  // and ends the loop. With bundles of 30 and low at 150, a count of 100 goes to 130 and then 160,
  // so 2 are bought.
  int bought = 0;
  for (int before = PlayerPrefsSubHandler::Coins(); count() < low;
       before = PlayerPrefsSubHandler::Coins()) {
    pilot.Press(button);
    if (PlayerPrefsSubHandler::Coins() == before) break;  // refused: too few coins
    ++bought;
  }
  return bought;
}

// Returns an empty object when the shop is not entered. Otherwise both counts are recorded, even
// when one is 0, and the back button returns to the panel where the career goes on to press play.
nlohmann::ordered_json Shop(Pilot& pilot) {
  nlohmann::ordered_json bought = nlohmann::ordered_json::object();
  const auto* shop = engine::FindObjectOfType<game::InventoryController>(true);
  // Going in takes more coins than the cheaper bundle costs: at prices of 500 and 800, 500 coins
  // are not enough and 501 are.
  const bool affordable =
      shop && PlayerPrefsSubHandler::Coins() >
                  std::min(shop->coinsToPurchaseBullets, shop->coinsToPurchaseMissiles);
  if (!affordable || (PlayerPrefsHandler::BulletCount() >= kLowBullets &&
                      PlayerPrefsHandler::MissileCount() >= kLowMissiles))
    return bought;
  pilot.Press("shopButton");
  pilot.Screen("inventoryPannel", "screen: shop");
  bought["bullet_bundles"] =
      TopUp(pilot, "buyBulletsButton", PlayerPrefsHandler::BulletCount, kLowBullets);
  bought["missile_bundles"] =
      TopUp(pilot, "buyMissilesButton", PlayerPrefsHandler::MissileCount, kLowMissiles);
  pilot.Press("inventoryBackButton");
  return bought;
}

// The arena whose levels are furthest behind among the open ones, so a career spreads out.
int PickEnvironment() {
  // The highest-numbered arena that qualifies wins, and arena 0 is the answer when none does. With
  // counters 6, 4, 1, 0, arena 1 opens on the 6 and arena 2 on the 4, but arena 3 needs at least 4
  // from arena 2, so 2 is picked.
  int best = 0;
  for (int e = 1; e < kEnvironments; ++e) {
    const bool open = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(e - 1) >= 4;
    if (open && PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(e) < kLastUnlockCounter)
      best = e;
  }
  return best;
}

// Picks the best vehicle owned, buying a better one first when the coins allow.
int PickVehicle(Pilot& pilot, nlohmann::ordered_json& bought) {
  // Vehicles rank by index, the highest being the best. Without a garage the count is 1, so the
  // buying loop does not run and the null pointer is not used.
  auto* garage = engine::FindObjectOfType<game::VehicleSelection>();
  const int count = garage ? static_cast<int>(garage->prices.size()) : 1;
  int best = 0;
  for (int v = 0; v < count; ++v)
    if (PlayerPrefsHandler::VehicleOwned(v)) best = v;
  // Goes from the top down and tries to buy at most one vehicle, the highest that leaves the
  // reserve: one at 5000 needs 6500 coins. Wide keeps the subtraction from overflowing.
  for (int v = count - 1; v > best; --v) {
    if (Wide(PlayerPrefsSubHandler::Coins()) - garage->prices[v] < kAmmunitionReserve) continue;
    pilot.Press("vehicleThumb" + std::to_string(v));
    pilot.Press("buyButton");
    if (!PlayerPrefsHandler::VehicleOwned(v)) break;  // the save refused the purchase
    bought["vehicle"] = v;
    best = v;
    break;
  }
  // Selects again even after a purchase attempt, because a refused one leaves the thumb of a
  // vehicle not owned selected.
  pilot.Press("vehicleThumb" + std::to_string(best));
  return best;
}

const char* OutcomeName(Outcome outcome) {
  if (outcome == Outcome::Win) return "win";
  return outcome == Outcome::Fail ? "fail" : "gave_up";
}

// Back to the menu through the final panel's button, or, for a level that drags on, through
// the pause panel as a player would give up.
void LeaveLevel(Pilot& pilot, Outcome outcome) {
  if (outcome == Outcome::Win) return pilot.Press("mainMenuButton_LC");
  if (outcome == Outcome::Fail) return pilot.Press("btnMainMenu");
  pilot.Press("btnPasue");
  pilot.Press("HUDCanvas/pausePanel/btnMainMenu");
}

long long BulletsAndMissiles() {
  return Wide(PlayerPrefsHandler::BulletCount()) + PlayerPrefsHandler::MissileCount();
}

// Expects to start at the title and leaves once the main menu exists again, which is where the
// next call picks up. The order of presses follows the order of the panels, and each Screen call
// waits for the next one.
nlohmann::ordered_json PlayOneLevel(engine::Engine& engine, Pilot& pilot, int index,
                                    const CareerOptions& career, Totals& totals) {
  pilot.Screen("mainPanel", "screen: title");
  engine.Tick(kFrameSeconds);  // the menu puts the policy up on its first frame
  if (Shown("policyPanel")) pilot.Press("acceptPolicyButton");
  // Taken before the shop so that spent covers bundles and vehicle alike. With 8000 coins here,
  // 7000 after the garage and 7600 after the level, spent grows by 1000 and earned by 600.
  const int coinsAtMenu = SavedInt(game::keys::coins.name);
  nlohmann::ordered_json bought = Shop(pilot);
  pilot.Press("playButton");
  pilot.Screen("modePanel", "screen: mode");
  pilot.Press("levelsModeBtn");
  pilot.Screen("environmentSelectionPanel", "screen: arena");
  const int environment = PickEnvironment();
  pilot.Press("environmentBtn" + std::to_string(environment));
  pilot.Screen("vehicleSelectionPanel", "screen: garage");
  const int vehicle = PickVehicle(pilot, bought);
  totals.spent += Wide(coinsAtMenu) - SavedInt(game::keys::coins.name);
  pilot.Press("selectButton");
  pilot.Screen("levelSelectionPanel", "screen: levels");
  const int level = PlayerPrefsHandler::SelectedLevelWRTEnv();
  pilot.Press("levelPlayButton");
  pilot.Screen("sceneLoader", "screen: loading");

  // Taken after the purchases, which keeps them out of the earned figure.
  const int coinsBefore = SavedInt(game::keys::coins.name);
  const ai::PathQueries pathsBefore = ai::EnemyDriver::PathQueryCounts();
  const double start = engine.time().realtime;
  pilot.Until([] { return game::GameObjectsContainer::Instance() != nullptr; }, "GamePlay");
  if (career.progress) *career.progress << "screen: level\n";
  long long shots = 0;
  long long ammunition = BulletsAndMissiles();
  Outcome outcome = Outcome::Running;
  KillTally tally;
  const double giveUpAt = engine.time().realtime + career.maxSecondsPerLevel;
  // The condition doubles as a per-frame observer that follows shots and kills. It ends the wait
  // itself at the level's limit, and the extra 30 seconds on the outer limit keep a slow level
  // from being reported as a missing screen.
  pilot.Until(
      [&] {
        const long long now = BulletsAndMissiles();
        // Falls in stock count as shots, while a rise just moves the baseline: 100, 97, 120, 119
        // gives 3 + 1 = 4.
        if (now < ammunition) shots += ammunition - now;
        ammunition = now;
        tally.Follow();
        // The panel is looked at before the clock, so a level decided on its last allowed frame is
        // still a win or a fail.
        outcome = FinalPanel();
        if (outcome == Outcome::Running && engine.time().realtime >= giveUpAt)
          outcome = Outcome::Timeout;
        return outcome != Outcome::Running;
      },
      "the end of the level", career.maxSecondsPerLevel + kScreenSeconds);
  if (career.progress) *career.progress << "screen: result\n";
  // Read while the level is still up, before LeaveLevel goes back to the menu.
  const auto* controller = game::GameController::Instance();
  // What the save holds: a win it refused paid nothing.
  const int reward = controller && controller->rewardPaid ? controller->totalReward : 0;
  LeaveLevel(pilot, outcome);
  pilot.Until([] { return game::MainMenu::Instance() != nullptr; }, "MainMenu");

  const int coinsAfter = SavedInt(game::keys::coins.name);
  ++totals.played;
  if (outcome == Outcome::Win) ++totals.won;
  totals.earned += Wide(coinsAfter) - coinsBefore;
  nlohmann::ordered_json line{{"level_index", index},
                              {"mode", 0},
                              {"env", environment},
                              {"level", level},
                              {"vehicle", vehicle},
                              {"bought", bought},
                              {"outcome", OutcomeName(outcome)},
                              {"kills", tally.kills},
                              {"target", tally.target},
                              {"shots", shots},
                              {"totalReward", reward},
                              {"coins_before", coinsBefore},
                              {"coins_after", coinsAfter},
                              {"bullets_left", SavedInt(game::keys::bulletCount.name)},
                              {"missiles_left", SavedInt(game::keys::missileCount.name)},
                              {"sim_seconds", engine.time().realtime - start}};
  AddFightFigures(line, tally, pathsBefore);
  return line;
}

// Without a garage to give the number of vehicles, vehicle 0 alone is checked.
int VehiclesOwned() {
  int owned = 0;
  auto* garage = engine::FindObjectOfType<game::VehicleSelection>(true);
  const int count = garage ? static_cast<int>(garage->prices.size()) : 1;
  for (int v = 0; v < count; ++v) owned += PlayerPrefsHandler::VehicleOwned(v) ? 1 : 0;
  return owned;
}

}  // namespace

void SetUpCareer(const std::function<void(engine::GameObject&)>& controls) {
  auto& bot = engine::GameObject::Create("careerBot");
  // The career moves between menu and level scenes, and the bot has to outlive those loads.
  engine::DontDestroyOnLoad(bot);
  controls(bot);
  engine::SceneManager::LoadScene(game::Constants::mainMenuName);
}

int RunCareer(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
              const CareerOptions& career, std::ostream& out, std::ostream& err) {
  engine::Engine engine(std::move(store));
  StartServices(run);
  // Created before SetUpCareer so the recording is in place ahead of the first frame; stays empty
  // when no file was asked for.
  std::optional<engine::ReplayRecorder> recorder;
  if (!career.record.empty())
    recorder.emplace(ReplayInfo(
        "career", {{"levels", career.levels}, {"max_seconds", career.maxSecondsPerLevel}}));
  SetUpCareer([](engine::GameObject& bot) {
    game::AddPlayerControls(
        bot, [](engine::GameObject& controls) { controls.AddComponent<game::PlayerBot>(); });
  });
  engine.Tick(kFrameSeconds);

  Pilot pilot(engine, career.progress);
  Totals totals;
  try {
    for (int index = 0; index < career.levels; ++index) {
      out << PlayOneLevel(engine, pilot, index, career, totals).dump() << "\n";
      // Comes after the level's line is written, so the figures for the level that met the refusal
      // are still printed.
      if (const int refused = SaveRefusals(err, "career")) return refused;
    }
  } catch (const ScreenTimeout& timeout) {
    err << "carcombat career: " << timeout.what << " did not come up in time\n";
    return 3;
  }
  pilot.Screen("mainPanel", "screen: title");
  if (recorder && !SaveRecording(*recorder, career.record, err)) return 1;
  const nlohmann::ordered_json line{
      {"totals",
       {{"levels_played", totals.played},
        {"levels_won", totals.won},
        {"coins_earned", totals.earned},
        {"coins_spent", totals.spent},
        {"vehicles_owned", VehiclesOwned()},
        {"seed", run.seed},
        {"state_hash", engine::StateHash::Hex(engine::StateHash::Now())}}}};
  out << line.dump() << "\n";
  return 0;
}
