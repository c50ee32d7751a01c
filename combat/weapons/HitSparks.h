#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

// Sparks fly where a bullet lands, a car or a wall: on the bullet, a short "hitSparks"
// effect left at each point it hits, which goes once it is over.
class HitSparks : public engine::Component {
 public:
  float seconds = 0.5f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId impact_ = 0;
};

}  // namespace game
