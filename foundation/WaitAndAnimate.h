#pragma once

#include "engine/Component.h"
#include "engine/ui/Animator.h"

namespace game {

// Fires the animator's "Animate" trigger waitTime seconds after the first frame, then every
// repeateTime seconds, in game time. Hiding and showing the object again keeps the schedule.
class WaitAndAnimate : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;
  float waitTime = 0.0f;
  float repeateTime = 0.0f;

  // Only while the animator's object is shown.
  void Animate();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine AnimateOnSchedule();
  double NextDue() const;

  bool started_ = false;
  double firstDue_ = 0.0;
};

}  // namespace game
