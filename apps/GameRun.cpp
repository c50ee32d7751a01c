#include "apps/GameRun.h"

#include <iostream>

#include "apps/GameScenes.h"
#include "apps/NotificationsCommand.h"
#include "apps/PlayCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/scenario/ScenarioRunner.h"
#include "frontend/SaveWarning.h"

void StartServices(const RunOptions& options) {
  engine::Log::OpenFile(engine::Paths::StateDir() / "carcombat.log");
  engine::Log::Info("Game data from " + engine::Paths::AssetsDir().string());
  engine::Settings::Load(engine::Paths::AssetsDir() / "settings.json", options.settingsFile);
  engine::Random::InitState(options.seed);
  RegisterGameScenes();
  game::SaveWarning::Create();
}

int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds) {
  engine::Engine engine(std::move(store));
  StartServices(options);
  AddNotificationScenarioCommands();
  engine::ScenarioRunner::Options scenario;
  scenario.maxSeconds = maxSeconds;
  return engine::ScenarioRunner(std::cout).RunFile(script, scenario);
}

int RunGame(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options) {
  std::cout << "carcombat " << CARCOMBAT_VERSION << "\n"
            << "Headless: no window. Your save is " << store->file().string()
            << " (Coins: " << store->GetInt("Coins", 0) << ").\n"
            << "The bot plays the first level on a throwaway save:\n";
  PlayOptions demo;
  demo.bot = true;
  return RunPlay(engine::PersistentStore::InMemory(), options, demo, std::cout, std::cerr);
}
