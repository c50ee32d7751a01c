#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace indicator {

// How a panel's form comes and goes.
enum class Transition { None, Slide, Fade, Rotate, RotateReverse, Scale };

// The panel the viewer makes for each tracked target: its on-screen form floats over the
// target, its off-screen form sits at the screen edge toward it. The game's panel derives
// from this one and provides the transitions the viewer calls.
class Panel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> OffScreen;
  engine::Ref<engine::GameObject> OnScreen;
  // Turned to point at an off-screen target; optional.
  engine::Ref<engine::GameObject> arrow;

  // Ends the transition running on the form, if any, where it stands; the viewer calls it
  // before starting another on the same form.
  virtual void StopTransitions(engine::Transform& target) = 0;
  // Puts a form back as the panel was made (opaque, in place, full size, unturned) before it
  // comes in again: the transition that took it out may have left it faded, moved, shrunk or
  // turned, and the one that brings it in need not undo all of that.
  virtual void ResetForm(engine::Transform& form) = 0;
  virtual void SlideTransition(engine::Transform& target, glm::vec3 startPos, glm::vec3 endPos,
                               float duration, bool DisableOnFinish) = 0;
  virtual void FadeTransition(engine::Transform& target, int targetAlpha, float duration,
                              bool DisableOnFinish) = 0;
  virtual void ScaleTransition(engine::Transform& target, glm::vec2 startSize, glm::vec3 endSize,
                               float duration, bool DisableOnFinish) = 0;
  virtual void RotateTransition(engine::Transform& target, glm::quat startRotation,
                                glm::quat endRotation, float duration, bool DisableOnFinish) = 0;
};

}  // namespace indicator
