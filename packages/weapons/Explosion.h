#pragma once

#include <glm/vec3.hpp>
#include <initializer_list>

#include "packages/weapons/DamageReceiver.h"

namespace engine {
class GameObject;
}

namespace weapons {

// A blast: every damage target (see DamageReceiver) with a collider inside the radius gets
// damage × (1 − distance / radius), once however many of its colliders are inside. Distance
// is to the nearest of those colliders' objects; the object struck directly counts as at the
// centre. Rigid bodies inside are pushed away from the centre by an impulse that falls off
// the same way.
struct Explosion {
  DamageRecord record;  // full damage at the centre, and its owner
  float radius = 5.0f;
  float force = 0.0f;  // newton seconds at the centre

  // Objects in `spared` (and below them) take neither damage nor push. Returns how many
  // targets were damaged.
  int Detonate(glm::vec3 center, const engine::GameObject* struck,
               std::initializer_list<const engine::GameObject*> spared) const;
};

}  // namespace weapons
