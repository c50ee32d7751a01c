#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

// Where a shot lands is heard: on a bullet, `landing` (a named effect) at each point it hits,
// a car or a wall; on a missile, at its blast. Played through the global effect player, so
// the sound stays when the pooled shot goes back.
class ProjectileSound : public engine::Component {
 public:
  std::string landing;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId impact_ = 0;
  engine::ListenerId blast_ = 0;
};

}  // namespace game
