#pragma once

#include <cstdint>

namespace engine {

// The running engine's clocks. Game time is scaled by timeScale (0 freezes it); real time
// is not. Nothing here reads the wall clock: the caller of Engine::Tick says how long a
// frame took.
class Time {
 public:
  static float time();
  static float deltaTime();  // the fixed step length inside fixed updates
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static std::int64_t frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
