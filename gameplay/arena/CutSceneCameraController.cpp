/*
 * Each time it is enabled, it runs one timed shot that sets the picture, slows the game, restores
 * the normal pace and switches its own object off. The subject flags are read once as the shot
 * begins, so they must be set before the object is activated.
 */
#include "gameplay/arena/CutSceneCameraController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {
namespace {

constexpr engine::Rect kFullScreen{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Rect kPictureInPicture{0.375f, 0.6f, 0.25f, 0.25f};
constexpr float kNormalFixedStep = 0.02f;

// The step shrinks with the time scale: 0.02 * 0.2 = 0.004 and 0.02 * 0.8 = 0.016, so physics
// keeps about 50 steps per real second.
void SetPace(float timeScale, float fixedStep) {
  engine::Time::SetTimeScale(timeScale);
  engine::Time::SetFixedDeltaTime(fixedStep);
}

}  // namespace

void CutSceneCameraController::OnEnable() {
  engine::LookAtConstraint* constraint = lookAtConstraint.get();
  camera_ = constraint ? constraint->gameObject().GetComponent<engine::Camera>() : nullptr;
  shot_ = StartCoroutine(Shot());
}

engine::Routine CutSceneCameraController::Shot() {
  const bool closeUp = isPlayer || isBoss || isFirstEnemy;
  if (engine::Camera* camera = camera_.get())
    camera->rect = closeUp ? kFullScreen : kPictureInPicture;
  if (closeUp) {
    SetPace(0.2f, 0.004f);
    co_await engine::Wait::Seconds(1.0);
    SetPace(1.0f, kNormalFixedStep);
  } else {
    SetPace(0.8f, 0.016f);
    co_await engine::Wait::Seconds(1.0);
    SetPace(1.0f, kNormalFixedStep);
    co_await engine::Wait::Seconds(2.0);
  }
  gameObject().SetActive(false);
}

}  // namespace game
