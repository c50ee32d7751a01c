#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"

namespace game {

// A particle burst when the player drives through its trigger where the player can see it,
// at most once per `waitTimeToStopTrigger` seconds.
class ParticlesEffectNearToPlayer : public engine::Component {
 public:
  float waitTimeToStopTrigger = 10.0f;
  float timeDelay = 10.0f;  // since the last burst, held at the cooldown
  std::string targetTag = "Player";
  engine::Ref<engine::ParticleSystem> particleSystemComponent;
  bool couldPlay = false;
  engine::Ref<engine::MeshRenderer> rendererComponent;

 protected:
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
