#pragma once

#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameObjectsContainer;

// The missile launcher's lock-on: the nearest enemy kept inside a narrow cone ahead and within
// range for `kLockSeconds` is locked, and the missiles fired then home on it. A candidate that
// leaves the cone is kept for a short grace (a bump, a swerve) before the lock starts again.
class MissileLock {
 public:
  static constexpr float kConeDegrees = 10.0f;
  static constexpr float kLockSeconds = 0.5f;
  static constexpr float kGraceSeconds = 0.3f;

  // One step of `seconds`, seen from the launcher's mount (its position and flat nose).
  void Track(const engine::Transform& mount, float range, const GameObjectsContainer& registry,
             float seconds);
  void Clear();

  // The enemy being locked on, or locked; null while there is none.
  engine::GameObject* candidate() const { return candidate_.get(); }
  // How far the lock has come, 0 to 1.
  float progress() const;
  // The locked enemy, once the lock is complete; null before.
  engine::GameObject* locked() const { return progress() >= 1.0f ? candidate() : nullptr; }

 private:
  engine::Ref<engine::GameObject> candidate_;
  float heldSeconds_ = 0.0f;
  float lostSeconds_ = 0.0f;
};

}  // namespace game
