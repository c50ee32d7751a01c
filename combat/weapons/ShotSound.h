#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

// The report of every shot a launcher fires: on the launcher's object, beside a placed
// AudioSource; each shot is a one-shot of `clip` from the launcher, so a burst overlaps.
class ShotSound : public engine::Component {
 public:
  std::string clip;
  float volume = 0.8f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fire();

  engine::ListenerId shot_ = 0;
};

}  // namespace game
