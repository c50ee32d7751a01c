#include "apps/GameRun.h"

#include <iostream>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/scenario/ScenarioRunner.h"
#include "apps/GameScenes.h"

namespace {
// What every way of running the game sets up once the engine exists.
void StartServices(const RunOptions& options) {
  engine::Settings::Load(engine::Paths::AssetsDir() / "settings.json", options.settingsFile);
  engine::Random::InitState(options.seed);
  RegisterGameScenes();
}
}  // namespace

int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds) {
  engine::Engine engine(std::move(store));
  StartServices(options);
  engine::ScenarioRunner::Options scenario;
  scenario.maxSeconds = maxSeconds;
  return engine::ScenarioRunner(std::cout).RunFile(script, scenario);
}

int RunGame(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options) {
  const std::filesystem::path saveFile = store->file();
  engine::Engine engine(std::move(store));
  StartServices(options);

  std::cout << "carcombat " << CARCOMBAT_VERSION << "\n"
            << "The game window and the levels are not built yet: this build runs the engine "
               "and the save headless.\n"
            << "Save file: " << saveFile.string() << "\n"
            << "Coins: " << engine::Prefs::GetInt("Coins", 0) << "\n";
  engine.RunFrames(60);
  std::cout << "Ran " << engine.time().frameCount << " frames headless; bye.\n";
  return 0;
}
