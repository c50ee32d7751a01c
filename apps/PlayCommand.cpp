#include "apps/PlayCommand.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "apps/ReplayCommand.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/vehicle/VehicleReset.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/StateHash.h"
#include "frontend/menu/MainMenu.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/replay/PlayerControlScope.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "retention/RetentionServices.h"
#include "ui/SceneLoader.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kVehicleCount = 26;
constexpr int kLastLevel = 19;
// Up vector this close to level or below: the car lies on its side or roof.
constexpr float kOnSideUp = 0.25f;

// A one-panel scene that opens the selected mode's scene through the loading screen, as the
// menu does, with the menu's lasting services (achievements among them) so the level counts
// for them as one started from the menu.
void RegisterLaunchScene() {
  engine::SceneManager::Register("AutoplayLaunch", [](engine::Scene&) {
    game::AddRetentionServices();
    auto& panel = engine::GameObject::Create("loadingPanel");
    auto& loader = panel.AddComponent<game::SceneLoader>();
    loader.sceneName_s = game::MainMenu::SceneOfSelectedMode();
    loader.executeInStart = true;
  });
}

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Win:
      return "win";
    case Outcome::Fail:
      return "fail";
    case Outcome::Timeout:
      return "timeout";
    case Outcome::Running:
      break;
  }
  return "running";
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object.get() && object->activeInHierarchy();
}

// The coin run's final screen once what it counts is stored: "Time's Up" when the last coins
// have counted into the wallet, the complete screen when its tallies have stored the total.
Outcome CoinRunResult(const game::GameManager& run) {
  if (Shown(run.missionFailPanel) && game::PlayerPrefsSubHandler::Coins() == run.coins)
    return Outcome::Fail;
  return run.resultStored ? Outcome::Win : Outcome::Running;
}

// The player's car in either scene.
const game::VehicleDamage* PlayerDamage() {
  if (auto* registry = game::GameObjectsContainer::Instance())
    return registry->Player_Damage_Component();
  const game::GameManager* run = game::GameManager::instance();
  const engine::GameObject* car = run ? run->vehicleObj.get() : nullptr;
  return car ? car->GetComponent<game::VehicleDamage>() : nullptr;
}

bool OutcomeCame() {
  if (const game::GameManager* run = game::GameManager::instance()) return run->isGameOver;
  const auto* state = game::GameStateHandler::Instance();
  return state && (state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag);
}

}  // namespace

// The final panel of either flow is up and can be left.
Outcome FinalPanel() {
  if (const game::GameManager* run = game::GameManager::instance()) return CoinRunResult(*run);
  auto* registry = game::GameObjectsContainer::Instance();
  if (!registry) return Outcome::Running;
  if (Shown(registry->ui.gameWinPanel) && Shown(registry->ui.mainMenuButton_LC))
    return Outcome::Win;
  if (Shown(registry->ui.gameOverPanel) || Shown(registry->ui.gameOverPanelSurvivalMode))
    return Outcome::Fail;
  return Outcome::Running;
}

void KillTally::Follow() {
  auto* state = game::GameStateHandler::Instance();
  auto* registry = game::GameObjectsContainer::Instance();
  if (!state || !registry || taken) return;
  kills = state->enemiesKilled;
  byWeapon = state->killsByWeapon;
  target = state->totalEnimiesToKill;
  taken = Shown(registry->ui.gameWinPanel) || state->isLevelFailedCalledFlag;
}

void AddFightFigures(nlohmann::ordered_json& line, const KillTally& tally, ai::PathQueries since) {
  const ai::PathQueries now = ai::EnemyDriver::PathQueryCounts();
  line["kills_by_weapon"] = {{"bullet", tally.byWeapon.bullet},
                             {"missile", tally.byWeapon.missile},
                             {"ram", tally.byWeapon.ram}};
  line["path_requests"] = now.requests - since.requests;
  line["path_failures"] = now.failures - since.failures;
}

void CarWatch::Follow(float frameSeconds) {
  if (outcomeSeen_) return;
  // The frame the outcome comes in still counts: the last hit is often what ended the run.
  outcomeSeen_ = OutcomeCame();
  if (const game::VehicleDamage* damage = PlayerDamage()) {
    if (seenPlayer_) damageTaken += std::max(0.0f, lastHp_ - damage->HP);
    seenPlayer_ = true;
    lastHp_ = playerHp = damage->HP;
  }
  // Only a level has a navigation mesh to tell the drivable ground by; the coin run has none.
  auto* registry = game::GameObjectsContainer::Instance();
  if (const auto* player = registry ? registry->Player_Vehicle_Component() : nullptr) {
    const bool off = game::OffTheDrivableGround(player->transform().position());
    if (off && !wasOffArena_) ++thrownOut;
    if (off) offArenaSeconds += frameSeconds;
    wasOffArena_ = off;
  }
  std::map<const void*, float> still;
  for (const auto& ref : vehicle::VehicleController::All()) {
    const vehicle::VehicleController* car = ref.get();
    if (!car || car->transform().up().y >= kOnSideUp) continue;
    const auto before = onSide_.find(car);
    const float seconds = (before == onSide_.end() ? 0.0f : before->second) + frameSeconds;
    still[car] = seconds;
    longestOnSide = std::max(longestOnSide, seconds);
  }
  onSide_ = std::move(still);
}

std::string CheckPlayOptions(const PlayOptions& play) {
  if (play.mode < 0 || play.mode > 3)
    return "--mode must be 0..3 (got " + std::to_string(play.mode) + ")";
  if (play.env < 0 || play.env > 3)
    return "--env must be 0..3 (got " + std::to_string(play.env) + ")";
  if (play.level < 0)
    return "--level must not be negative (got " + std::to_string(play.level) + ")";
  if (play.vehicle < 0 || play.vehicle >= kVehicleCount)
    return "--vehicle must be 0.." + std::to_string(kVehicleCount - 1) + " (got " +
           std::to_string(play.vehicle) + ")";
  return {};
}

// Writes the selections as the menu does.
void StoreSelections(const PlayOptions& play) {
  using game::PlayerPrefsHandler;
  PlayerPrefsHandler::SetSelectedMode(play.mode);
  PlayerPrefsHandler::SetSelectedEnvironment(play.env);
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(std::min(play.level, kLastLevel));
  PlayerPrefsHandler::SetPlayerSelected(play.vehicle);
}

namespace {

// What a run paid: the level's reward and the coins picked up on the way.
struct Payout {
  int totalReward = 0;
  int pickedUp = 0;
};

// Leaves the level as a player would once the outcome is in (through the result screen's
// menu button), and says what the run paid.
Payout Leave(engine::Engine& engine, Outcome outcome, int coinsBefore) {
  if (game::GameManager* run = game::GameManager::instance()) {
    // The coin run puts each coin in the wallet as it is picked up, and the level reward when
    // its last tally ends.
    Payout payout{outcome == Outcome::Win ? run->levelReward : 0, run->coins - run->startCoins};
    if (outcome == Outcome::Timeout) return payout;
    run->Home();
    engine.Tick(kFrameSeconds);
    return payout;
  }
  // Coins picked up on the way; a win's or a survival run's reward is in the wallet since
  // the run ended.
  Payout payout{0, SavedInt(game::keys::coins.name) - coinsBefore};
  auto* controller = game::GameController::Instance();
  if (controller && controller->rewardPaid) payout.pickedUp -= controller->totalReward;
  if (controller && outcome != Outcome::Timeout) {
    // A reward the save refused paid nothing.
    payout.totalReward = controller->rewardPaid ? controller->totalReward : 0;
    if (outcome == Outcome::Win)
      controller->MainMenuPressedOnLevelWin();
    else
      controller->BtnClick("btnMainMenu");
    engine.Tick(kFrameSeconds);
  }
  return payout;
}

}  // namespace

void SetUpPlay(const PlayOptions& play, const AddControls& controls) {
  RegisterLaunchScene();
  StoreSelections(play);
  auto& bot = engine::GameObject::Create("autoplayBot");
  engine::DontDestroyOnLoad(bot);
  controls(bot);
  engine::SceneManager::LoadScene("AutoplayLaunch");
}

nlohmann::ordered_json Describe(const PlayOptions& play) {
  return {{"mode", play.mode},       {"env", play.env}, {"level", play.level},
          {"vehicle", play.vehicle}, {"bot", play.bot}, {"max_seconds", play.maxSeconds}};
}

PlayOptions ReadPlayOptions(const nlohmann::ordered_json& described) {
  PlayOptions play;
  play.mode = described.value("mode", 0);
  play.env = described.value("env", 0);
  play.level = described.value("level", 0);
  play.vehicle = described.value("vehicle", 0);
  play.bot = described.value("bot", false);
  return play;
}

int RunPlay(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
            const PlayOptions& play, std::ostream& out, std::ostream& err) {
  std::string problem = CheckPlayOptions(play);
  if (problem.empty() && !play.bot) problem = "only --bot play is supported headless";
  if (!problem.empty()) {
    err << "carcombat play: " << problem << "\n";
    return 2;
  }
  engine::Engine engine(std::move(store));
  StartServices(run);
  std::optional<engine::ReplayRecorder> recorder;
  if (!play.record.empty()) recorder.emplace(ReplayInfo("play", Describe(play)));
  const int coinsBefore = game::PlayerPrefsSubHandler::Coins();
  const int unlockBefore = game::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(play.env);
  engine::Ref<game::PlayerBot> driver;
  SetUpPlay(play, [&driver](engine::GameObject& bot) {
    game::AddPlayerControls(bot, [&driver](engine::GameObject& controls) {
      driver = &controls.AddComponent<game::PlayerBot>();
    });
  });

  Outcome outcome = Outcome::Running;
  KillTally tally;
  CarWatch cars;
  while (outcome == Outcome::Running) {
    if (engine.time().realtime >= play.maxSeconds) {
      err << "carcombat play: no outcome after " << play.maxSeconds << " simulated seconds\n";
      outcome = Outcome::Timeout;
      break;
    }
    engine.Tick(kFrameSeconds);
    tally.Follow();
    cars.Follow(kFrameSeconds);
    outcome = FinalPanel();
  }
  // The run as a replay ends at its outcome, and is checked by the state it reached there.
  const std::uint64_t stateHash = engine::StateHash::Now();
  if (recorder && !SaveRecording(*recorder, play.record, err)) return 1;
  recorder.reset();
  const Payout payout = Leave(engine, outcome, coinsBefore);

  nlohmann::ordered_json line{
      {"mode", play.mode},
      {"env", play.env},
      {"level", std::min(play.level, kLastLevel)},
      {"vehicle", play.vehicle},
      {"seed", run.seed},
      {"outcome", Name(outcome)},
      {"kills", tally.kills},
      {"target", tally.target},
      {"totalReward", payout.totalReward},
      {"coins_before", coinsBefore},
      {"coins_picked_up", payout.pickedUp},
      {"coins_after", SavedInt(game::keys::coins.name)},
      {"unlock_before", unlockBefore},
      {"unlock_after", SavedInt(game::keys::unlockLevelWRTEnv.Name(play.env),
                                game::keys::unlockLevelWRTEnv.fallback)},
      {"stunts", driver ? driver->stuntsStarted : 0},
      {"damage_taken", std::lround(cars.damageTaken)},
      {"hp_left", std::lround(cars.playerHp)},
      {"longest_on_side_seconds", std::round(cars.longestOnSide * 10.0) / 10.0},
      {"thrown_out", cars.thrownOut},
      {"off_arena_seconds", std::round(cars.offArenaSeconds * 10.0) / 10.0},
      {"resets", driver ? driver->resetsPressed : 0},
      {"sim_seconds", engine.time().realtime},
      {"frames", engine.time().frameCount}};
  AddFightFigures(line, tally, {});
  line["state_hash"] = engine::StateHash::Hex(stateHash);
  out << line.dump() << "\n";
  return outcome == Outcome::Timeout ? 3 : SaveRefusals(err, "play");
}
