/*
 * Holds the start-up steps shared by the ways of running the game, and two of those ways.
 * RunScript plays a scenario file on the caller's save, with extra commands registered first,
 * while RunGame hands a one-level career to RunCareer. Both need an engine to exist before
 * StartServices runs; RunCareer creates its own.
 */
#include "apps/GameRun.h"

#include <iostream>

#include "apps/CareerCommand.h"
#include "apps/GameScenes.h"
#include "apps/NotificationsCommand.h"
#include "apps/PlayCommand.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/scenario/ScenarioRunner.h"
#include "frontend/SaveWarning.h"
#include "gameplay/PlayerBot.h"

void StartServices(const RunOptions& options) {
  engine::Settings::Load(engine::Paths::AssetsDir() / "settings.json", options.settingsFile);
  engine::Random::InitState(options.seed);
  RegisterGameScenes();
  game::SaveWarning::Create();
}

namespace {

// Creation and lookup share this name, which is how a later command finds the bot again.
constexpr const char* kScenarioBot = "scenarioBot";

// "bot on" puts the player bot at the wheel of every level from then on; "bot off" takes it
// away.
std::optional<std::string> SwitchBot(const std::vector<std::string>& words, std::ostream&) {
  auto found = engine::ResolveObjectPath(kScenarioBot);
  engine::GameObject* bot = std::holds_alternative<engine::GameObject*>(found)
                                ? std::get<engine::GameObject*>(found)
                                : nullptr;
  // Any other word returns an error text and changes nothing.
  if (words[0] != "on" && words[0] != "off") return "bot takes on or off, not '" + words[0] + "'";
  if (words[0] == "off") {
    if (bot) engine::Destroy(*bot);
    return std::nullopt;
  }
  // Repeating "on" keeps the existing bot instead of adding a second; "off" without a bot is
  // likewise harmless.
  if (!bot) {
    auto& made = engine::GameObject::Create(kScenarioBot);
    engine::DontDestroyOnLoad(made);
    made.AddComponent<game::PlayerBot>();
  }
  return std::nullopt;
}

void AddScenarioCommands() { engine::ScenarioRunner::AddCommand("bot", {1, 1, false, SwitchBot}); }

}  // namespace

int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds) {
  engine::Engine engine(std::move(store));
  StartServices(options);
  // Commands have to be registered before RunFile, so that the script can use them.
  AddScenarioCommands();
  AddNotificationScenarioCommands();
  engine::ScenarioRunner::Options scenario;
  scenario.maxSeconds = maxSeconds;
  return engine::ScenarioRunner(std::cout).RunFile(script, scenario);
}

int RunGame(std::unique_ptr<engine::PersistentStore>, const RunOptions& options) {
  // A throwaway save, so the demo's purchases and wins never touch the player's progress.
  CareerOptions demo;
  // The store passed in is left unused, and the progress lines share standard output with the
  // career's JSON lines.
  demo.levels = 1;
  demo.progress = &std::cout;
  return RunCareer(engine::PersistentStore::InMemory(), options, demo, std::cout, std::cerr);
}
