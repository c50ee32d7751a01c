#pragma once

#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace weapons {

// What dealt a hit, so a kill can be put down to a weapon.
enum class DamageSource { Other, Bullet, Missile, Ram };

// What a projectile or an explosion hands to the object it hurts.
struct DamageRecord {
  float Damage = 0.0f;
  engine::Ref<engine::GameObject> Owner;  // the shooter's vehicle; empty for unowned damage
  DamageSource Source = DamageSource::Other;
};

// Implemented by components that take hits (a vehicle's damage model). Hits reach the
// "ApplyDamage" receivers of the first object, from the collider hit up to its root, that has
// any active one: a vehicle's damage component sits on its root while its colliders may sit
// on children, and a part with receivers of its own keeps the hit to itself.
class DamageReceiver {
 public:
  virtual ~DamageReceiver() = default;
  virtual void ApplyDamage(const DamageRecord& record) = 0;
};

// The object whose receivers a hit on `hit` reaches, or null when none up the chain has one.
engine::GameObject* FindDamageTarget(engine::GameObject& hit);
// Delivers the record to every active receiver of FindDamageTarget(hit); false when none.
bool DeliverDamage(engine::GameObject& hit, const DamageRecord& record);

}  // namespace weapons
