#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vehicle {

// Follows a target from behind and above, after every update: it turns with the target's
// heading and rises and falls with it, each lagging by its damping. Solid scenery between the
// target and that spot (a ramp, a wall) pulls it in toward the target, so the view never
// shows a piece from inside. A target that tips (on its side or roof, nose up or down, in a
// flip or a roll) keeps the heading it last had upright and is seen from further off, so the
// view stays behind it and it never fills the screen. A target that goes (a wrecked car) is
// watched where it was, from as far off.
class ChaseCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float distance = 6.0f;         // behind the target, metres
  float height = 2.5f;           // above the target, metres
  float tippedDistance = 10.0f;  // behind a target on its side or roof; the height grows alike
  // Seconds the heading and the height take to close most of a change; 0 follows rigidly.
  float rotationDamping = 0.3f;
  float heightDamping = 0.5f;
  float clearance = 0.5f;  // kept between the camera and solid scenery, metres

  // Jolts the view by up to `metres` for `seconds`, fading out (a hit).
  void Shake(float metres, float seconds);

 protected:
  void LateUpdate() override;

 private:
  glm::vec3 Unblocked(glm::vec3 targetPosition, glm::vec3 wanted) const;

  bool placed_ = false;
  glm::vec3 focus_{0.0f};  // where the target is, or was last seen
  float back_ = 0.0f;      // how far behind it, eased between `distance` and `tippedDistance`
  float yaw_ = 0.0f;       // degrees
  float y_ = 0.0f;
  float shakeMetres_ = 0.0f;
  float shakeSeconds_ = 0.0f;
  float shakeLeft_ = 0.0f;
};

}  // namespace vehicle
