#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <string>

#include "apps/GameScenes.h"
#include "combat/AIGroup.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WorldRenderer.h"
#include "gameplay/GameObjectsContainer.h"
#include "persistence/PersistentKeys.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The last level of the last environment with every spawn group on, filled for ten seconds.
void StartHardestLevel(engine::Engine& engine) {
  RegisterGameScenes();
  game::keys::selectedMode.Set(0);
  game::keys::selectedEnvironment.Set(3);
  game::keys::selectedLevelWRTEnv.Set(3, 19);
  game::keys::playerSelected.Set(25);
  game::keys::isTutorialCompleted.Set(true);
  engine::SceneManager::LoadScene("GamePlay");
  while (!game::GameObjectsContainer::Instance() ||
         !game::GameObjectsContainer::Instance()->IsEnvLoaded)
    engine.Tick(kFrameSeconds);
  engine.Tick(kFrameSeconds);
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>(true)) {
    group->gameObject().SetActive(true);
    group->initialWaitTimeToStart = 0.0f;
    group->instantiateOnFacingPlayerFlag = true;
    group->m_SpawnInterval = 1.0f;
  }
  for (int i = 0; i < 600; ++i) engine.Tick(kFrameSeconds);
}

// Drawing one frame (world and HUD, finished on the GPU) of a full level, in a hidden window.
void BM_RenderFrameHardestLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::string error;
  engine::Window::Options options;
  options.hidden = true;
  const auto window = engine::Window::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine engine;
  window->RefreshSize();
  StartHardestLevel(engine);
  engine::WorldRenderer world;
  engine::UiRenderer ui;
  for (auto _ : state) {
    world.Draw(window->pixelWidth(), window->pixelHeight());
    ui.Draw(window->pixelWidth(), window->pixelHeight());
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderFrameHardestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
