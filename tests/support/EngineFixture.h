#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/store/PersistentStore.h"

// A fresh engine with a simulated clock and an in-memory store for every test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    engine = std::make_unique<engine::Engine>(MakeStore());
  }
  void TearDown() override {
    engine.reset();
    engine::Log::ClearCaptured();
  }

  // The save the engine starts on; none is an in-memory one.
  virtual std::unique_ptr<engine::PersistentStore> MakeStore() { return nullptr; }

  void Frames(int n, float dt = 1.0f / 60.0f) { engine->RunFrames(n, dt); }
  void Seconds(double s, float dt = 1.0f / 60.0f) { engine->RunSeconds(s, dt); }
  // Steps frames until done() holds or maxSeconds of simulated real time have passed.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine->time().realtime + maxSeconds;
    while (!done()) {
      if (engine->time().realtime >= end) return false;
      Frames(1);
    }
    return true;
  }

  std::unique_ptr<engine::Engine> engine;
};
