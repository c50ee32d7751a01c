#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

// On every enemy car. The damage model raises OnDead when the enemy dies; the car then leaves
// the scene registry's enemy list and its spawn group forgets it.
class EnemyDeadAI : public engine::Component {
 public:
  engine::Event<> OnDead;

  // Takes this enemy's object out of the registry's list of enemies alive.
  void Death();

 protected:
  void Start() override;
};

}  // namespace game
