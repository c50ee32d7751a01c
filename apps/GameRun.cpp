/*
 * Holds what the commands share around a run: starting the services, reading saved figures,
 * reporting refused saves, and the entry points for a script and for the demo. RunScript and
 * RunCareer both create the engine first, then call StartServices, and ask SaveRefusals for the
 * exit code that tells of lost changes. The scenario commands are registered before the script
 * file runs, and they report a problem by returning its text.
 */
#include "apps/GameRun.h"

#include <iostream>

#include "ads/ShowAdsController.h"
#include "apps/CareerCommand.h"
#include "apps/GameScenes.h"
#include "apps/NotificationsCommand.h"
#include "apps/PlayCommand.h"
#include "apps/ShotsCommand.h"
#include "apps/StartLine.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/platform/Paths.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/store/StoreTransaction.h"
#include "frontend/menu/SaveWarning.h"
#include "frontend/settings/LanguageChoice.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/replay/ReplayActions.h"
#include "packages/adnetwork/ScenarioSwitches.h"
#include "packages/analytics/GameAnalytics.h"

// The log file is opened first so that the start line and data folder land in it. Needs to run
// before the first scene load, since it registers the game's scenes.
void StartServices(const RunOptions& options) {
  engine::Log::OpenFile(engine::Paths::StateDir() / "carcombat.log");
  engine::Log::Info(StartLine());
  engine::Log::Info("Game data from " + engine::Paths::AssetsDir().string());
  engine::Settings::Load(engine::Paths::AssetsDir() / "settings.json", options.settingsFile);
  engine::Random::InitState(options.seed);
  game::LanguageChoice::Apply(options.language);
  RegisterGameScenes();
  game::SaveWarning::Create();
  adnetwork::AddScenarioSwitches();
  analytics::GameAnalytics::AddScenarioCheck();
  game::RegisterReplayActions();
  game::AddReplayStateSources();
  if (options.analyticsFile) analytics::GameAnalytics::SetEventsFile(*options.analyticsFile);
}

// Gives the fallback both for a key that is absent and for one stored as another kind; the kind
// test guards the std::get, which would throw on a mismatch.
int SavedInt(std::string_view key, int fallback) {
  const auto saved = engine::Engine::Current().store().Saved(key);
  return saved && saved->kind() == engine::ValueKind::Integer ? std::get<std::int32_t>(saved->value)
                                                              : fallback;
}

// Returns 0 when the save took everything and 4 otherwise. The retry can clear pending writes but
// not dropped ones: a pending write that now succeeds gives 0, while 2 dropped transactions give 4
// with nothing left waiting.
int SaveRefusals(std::ostream& err, std::string_view command) {
  const int dropped = engine::StoreTransaction::Dropped();
  engine::PersistentStore& store = engine::Engine::Current().store();
  // A last try for what still waits: the disk may have room again.
  if (store.HasPendingWrites()) store.RetryPendingWrites();
  if (dropped == 0 && !store.HasPendingWrites()) return 0;
  err << "carcombat " << command << ": the save refused changes of this run";
  if (dropped > 0) err << " (" << dropped << " dropped whole)";
  if (store.HasPendingWrites()) err << " and still refuses some: " << store.WriteProblem();
  err << "; the figures above are what it holds\n";
  return 4;
}

namespace {

constexpr const char* kScenarioBot = "scenarioBot";

// "bot on" puts the player bot at the wheel of every level from then on; "bot off" takes it
// away.
std::optional<std::string> SwitchBot(const std::vector<std::string>& words, std::ostream&) {
  // Looked up on each call, so a second "bot on" finds the first bot and adds none, and "bot off"
  // without a bot does nothing.
  auto found = engine::ResolveObjectPath(kScenarioBot);
  engine::GameObject* bot = std::holds_alternative<engine::GameObject*>(found)
                                ? std::get<engine::GameObject*>(found)
                                : nullptr;
  if (words[0] != "on" && words[0] != "off") return "bot takes on or off, not '" + words[0] + "'";
  if (words[0] == "off") {
    if (bot) engine::Destroy(*bot);
    return std::nullopt;
  }
  if (!bot) {
    auto& made = engine::GameObject::Create(kScenarioBot);
    // Keeps the bot across scene loads, so one "bot on" serves later levels too.
    engine::DontDestroyOnLoad(made);
    made.AddComponent<game::PlayerBot>();
  }
  return std::nullopt;
}

// "rewarded-ads on|off": whether the ad policy lets rewarded videos play (the stand-in pays
// them out on the next frame).
std::optional<std::string> SwitchRewardedAds(const std::vector<std::string>& words, std::ostream&) {
  if (words[0] != "on" && words[0] != "off")
    return "rewarded-ads takes on or off, not '" + words[0] + "'";
  // The flag lives on the ad controller, so a script has to wait until that exists before it can
  // switch it.
  game::ShowAdsController* ads = game::ShowAdsController::Instance();
  if (!ads) return "there is no ad policy to switch yet";
  ads->showRewardedAdsFlag = words[0] == "on";
  return std::nullopt;
}

void AddScenarioCommands() {
  engine::ScenarioRunner::AddCommand("bot", {1, 1, false, SwitchBot});
  engine::ScenarioRunner::AddCommand("rewarded-ads", {1, 1, false, SwitchRewardedAds});
  AddScreenshotScenarioCommand();
}

}  // namespace

int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds) {
  engine::Engine engine(std::move(store));
  StartServices(options);
  AddScenarioCommands();
  AddNotificationScenarioCommands();
  engine::ScenarioRunner::Options scenario;
  scenario.maxSeconds = maxSeconds;
  const int code = engine::ScenarioRunner(std::cout).RunFile(script, scenario);
  // Asked even when the script failed, so pending writes get their retry and refusals are printed.
  // The script's own code wins: 3 and 4 give 3, 0 and 4 give 4.
  const int refused = SaveRefusals(std::cerr, "script");
  return code != 0 ? code : refused;
}

int RunGame(std::unique_ptr<engine::PersistentStore>, const RunOptions& options) {
  // A throwaway save, so the demo's purchases and wins never touch the player's progress.
  CareerOptions demo;
  // One level is enough for the demo, and its screen lines go to the same stream as the JSON
  // lines.
  demo.levels = 1;
  demo.progress = &std::cout;
  return RunCareer(engine::PersistentStore::InMemory(), options, demo, std::cout, std::cerr);
}
