#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class WaitAndAnimate;

// The repeating timer of a WaitAndAnimate, kept on its animator's object: it runs whenever
// that object is active, whether or not the WaitAndAnimate's own object is.
class AnimateSchedule : public engine::Component {
 public:
  // Triggers the owner's animation at firstDue (game time), then every repeateTime seconds.
  void Begin(WaitAndAnimate& owner, double firstDue, float repeateTime);

 protected:
  void OnEnable() override;

 private:
  engine::Routine Run();
  double NextDue() const;

  engine::Ref<WaitAndAnimate> owner_;
  double firstDue_ = 0.0;
  float repeateTime_ = 0.0f;
};

}  // namespace game
