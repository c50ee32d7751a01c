#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game {

// The pick-up's root: the pick-up components sit two levels below it.
engine::GameObject& PickUpRoot(engine::GameObject& object);
// The sound source of a pick-up's object, added (silent until played) when it has none.
engine::AudioSource& PickUpAudioSource(engine::GameObject& object);

// A consumable pick-up (health kit, bullets, missiles, a nitrous charge) added to the stored
// counts. It sits two levels below the pick-up's root, which it removes once taken.
class PickUp final : public engine::Component {
 public:
  enum class PickUpType { Health = 0, Bullets = 1, Missile = 2, NOS = 3 };

  std::shared_ptr<const engine::AudioClip> pickUpSound;
  PickUpType pickUpType = PickUpType::Health;
  float healthValuePercentage = 0.25f;
  engine::Ref<engine::AudioSource> audioSource;

  static void DisableHealthObject();

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Give(engine::GameObject& taker);
  void Vanish();
};

}  // namespace game
