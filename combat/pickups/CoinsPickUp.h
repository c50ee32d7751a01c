#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioClip.h"

namespace engine {
class AudioSource;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

// 100 coins that come back 20 s after they were taken. The component sits two levels below
// the coin's root, which is hidden and shown again.
class CoinsPickUp : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> pickUpSound;
  int coinsToPick = 100;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::GameObject> coinsParticleEffect;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::MeshRenderer> _meshRenderer;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
