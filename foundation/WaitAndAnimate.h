#pragma once

#include "engine/Component.h"
#include "engine/ui/Animator.h"

namespace game {

class AnimateSchedule;

// Fires the animator's "Animate" trigger waitTime seconds after the first frame, then every
// repeateTime seconds, in game time, whenever the animator's object is active: hiding the
// timer's own object does not stop it.
class WaitAndAnimate : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;
  float waitTime = 0.0f;
  float repeateTime = 0.0f;

  // Only while the animator's object is shown.
  void Animate();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<AnimateSchedule> schedule_;
};

}  // namespace game
