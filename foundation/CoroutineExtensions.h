#pragma once

#include <functional>

#include "foundation/Singleton.h"

namespace engine {
class Image;
}

namespace game {

// Runs delayed callbacks. Each call starts its own routine on this runner, so with
// dontDestroyOnLoad set the callbacks outlive the scene that asked for them; they are lost if
// the runner goes first.
class CoroutineExtensions : public Singleton<CoroutineExtensions> {
 public:
  // In game time.
  void ReturnEventAfterTime(float timeToWait, std::function<void()> callback);
  void ReturnEventAfterTime_RealTime(float timeToWait, std::function<void()> callback);
  // Once the fade image's alpha reaches 0.95: tested now, then after every physics step.
  void ReturnEventWhenScreenIsBlack(engine::Image& screenFadeImage, std::function<void()> callback);
  // Once ads may be requested: tested now, then at the end of every frame.
  void WaitUntilConsentIsTaken(std::function<void()> callback);
};

}  // namespace game
