#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/ui/ParticleSystem.h"

namespace game {

// Keys 1 to 5 switch between five particle systems: the one playing stops, the chosen one
// plays.
class ParticlesPlayback : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particle1, particle2, particle3, particle4, particle5;
  engine::Ref<engine::ParticleSystem> currentGO;
  bool play = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::array<bool, 5> held_{};  // a key counts once per press
};

}  // namespace game
