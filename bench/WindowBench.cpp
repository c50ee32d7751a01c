#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <string>

#include "bench/HardestLevel.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/window/Window.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace {

using bench::kFrameSeconds;
using bench::StartHardestLevel;

// Drawing one frame (world and HUD, finished on the GPU) of a full level, in a hidden window
// of that size, at the default quality.
void RenderHardestLevel(benchmark::State& state, int width, int height) {
  engine::Log::SetConsole(false);
  std::string error;
  engine::Window::Options options;
  options.hidden = true;
  options.width = width;
  options.height = height;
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
  const auto drawFrame = [&] {
    world.Draw(window->pixelWidth(), window->pixelHeight());
    ui.Draw(window->pixelWidth(), window->pixelHeight());
    glFinish();
  };
  // The first frames compile shaders and upload every model and texture: loading, not drawing.
  for (int i = 0; i < 20; ++i) drawFrame();
  for (auto _ : state) drawFrame();
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RenderFrameHardestLevel(benchmark::State& state) { RenderHardestLevel(state, 1280, 720); }
BENCHMARK(BM_RenderFrameHardestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrameHardestLevel1080(benchmark::State& state) {
  RenderHardestLevel(state, 1920, 1080);
}
BENCHMARK(BM_RenderFrameHardestLevel1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
