#include <benchmark/benchmark.h>

#include "apps/GameRun.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/ui/Button.h"
#include "frontend/menu/MainMenu.h"
#include "persistence/Constants.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The title's play button can take a tap.
bool MenuIsInteractive() {
  if (!game::MainMenu::Instance()) return false;
  auto found = engine::ResolveObjectPath("playButton");
  auto** object = std::get_if<engine::GameObject*>(&found);
  auto* button = object ? (*object)->GetComponent<engine::Button>() : nullptr;
  return button && button->IsInteractable();
}

// Launch to the first frame in which the menu answers a tap, headless: a new engine on a
// fresh save, the settings and scenes, the menu's layout, showroom and first frames.
void BM_LaunchToInteractiveMenu(benchmark::State& state) {
  engine::Log::SetConsole(false);
  int frames = 0;
  for (auto _ : state) {
    engine::Engine engine(engine::PersistentStore::InMemory());
    RunOptions options;
    options.headless = true;
    StartServices(options);
    engine::SceneManager::LoadScene(game::Constants::mainMenuName);
    for (frames = 0; !MenuIsInteractive(); ++frames) engine.Tick(kFrameSeconds);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchToInteractiveMenu)->Unit(benchmark::kMillisecond);

}  // namespace
