#pragma once

#include "engine/Component.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LookAtConstraint.h"

namespace game {

// The camera of a cut-scene shot. Switched on by its trigger: a shot of the player, the first
// enemy or a boss fills the screen in slow motion; any other vehicle gets a short
// picture-in-picture. Either way it switches itself off at the end.
class CutSceneCameraController : public engine::Component {
 public:
  // Its first source is the subject; its object carries the camera.
  engine::Ref<engine::LookAtConstraint> lookAtConstraint;
  bool isPlayer = false;
  bool isFirstEnemy = false;
  bool isBoss = false;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Shot();

  engine::Ref<engine::Camera> camera_;
  engine::RoutineHandle shot_;
};

}  // namespace game
