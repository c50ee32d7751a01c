/*
 * Reads and changes the clocks held in the running engine's TimeState. It is looked up anew on
 * each call, so no time is kept here between engines. The setters leave the old value in place
 * when given one out of range.
 */
#include "engine/Time.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

// During a fixed step this is the fixed clock, matching what deltaTime returns there.
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
std::int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

void Time::SetFixedDeltaTime(float seconds) {
  // Negated so that NaN, which fails every comparison, is refused along with zero and negatives.
  if (!(seconds > 0.0f)) {
    Log::Warning("Ignored a fixed step length of " + std::to_string(seconds) + " s");
    return;
  }
  T().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Warning("Ignored a negative time scale");
    return;
  }
  T().timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
  // Unlike the other setters, this one drops a bad value without a warning.
  if (seconds > 0.0f) T().maximumDeltaTime = seconds;
}

}  // namespace engine
