#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "packages/weapons/DamageReceiver.h"

namespace weapons {

// A fast shot without a body: every physics step it casts a ray over the stretch it moves,
// so it cannot pass through thin colliders, and it goes back to its pool on the first hit or
// once it has flown its range. The shooter's own vehicle is never hit.
class Bullet : public engine::Component {
 public:
  // Point and surface normal of a hit, for the presentation (sparks, decals).
  engine::Event<glm::vec3, glm::vec3> onImpact;
  // Optional effect template taken from the global pool at each hit, facing out of the surface.
  engine::Ref<engine::GameObject> impactEffect;

  // A bare bullet template (Bullet and PooledObject on one object).
  static std::unique_ptr<engine::GameObject> CreateTemplate(const std::string& name = "Bullet");

  // Starts a flight from where the object stands; `shooter` is spared.
  void Launch(glm::vec3 direction, float speed, float range, DamageRecord record,
              engine::GameObject* shooter);
  bool inFlight() const { return inFlight_; }

 protected:
  void FixedUpdate() override;
  void OnDisable() override { inFlight_ = false; }

 private:
  void Hit(glm::vec3 point, glm::vec3 normal, engine::GameObject& struck);
  void Land();

  glm::vec3 velocity_{0.0f};
  float rangeLeft_ = 0.0f;
  DamageRecord record_;
  engine::Ref<engine::GameObject> shooter_;
  bool inFlight_ = false;
};

}  // namespace weapons
