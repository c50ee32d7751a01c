#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The older health model of the rocket weapon's targets: a health bar, smoke, and intact
// parts swapped for wreck parts on destruction.
class HealthScript : public engine::Component {
 public:
  using Objects = std::vector<engine::Ref<engine::GameObject>>;

  float startingHealth = 100.0f;
  float currentHealth = 0.0f;
  Objects destroyedObjects;  // hidden while alive
  Objects NotDestroyedObjects;
  engine::Ref<engine::GameObject> HealthBar;  // scaled along its local z
  engine::Ref<engine::GameObject> SmokeParticle;
  engine::Ref<engine::GameObject> Wheel;

  void Damage(float d);

 protected:
  void Start() override;

 private:
  void ShowWreck();
  engine::Routine Hide();
};

}  // namespace game
