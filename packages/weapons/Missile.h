#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "packages/weapons/DamageReceiver.h"

namespace weapons {

// A rocket on a Rigidbody (continuous collision, no gravity) that speeds up along its nose,
// turns toward its target if it has one, and explodes on its first contact with anything but
// its shooter's vehicle, or when its lifetime runs out.
class Missile : public engine::Component {
 public:
  float thrust = 40.0f;    // metres per second squared along the nose
  float maxSpeed = 60.0f;  // metres per second
  float turnRate = 90.0f;  // degrees per second toward the target
  float lifetime = 5.0f;   // seconds of game time
  float explosionRadius = 6.0f;
  float explosionForce = 0.0f;  // newton seconds at the centre
  // Optional effect template taken from the global pool where it explodes.
  engine::Ref<engine::GameObject> explosionEffect;
  // The centre of each explosion, for the presentation (flash, sound, camera shake).
  engine::Event<glm::vec3> onExplosion;

  // A missile template: Rigidbody, SphereCollider of `radius`, Missile and PooledObject.
  static std::unique_ptr<engine::GameObject> CreateTemplate(const std::string& name = "Missile",
                                                            float radius = 0.2f);

  // Starts a flight from where the object stands, along its forward axis.
  void Launch(float speed, DamageRecord record, engine::GameObject* shooter,
              engine::GameObject* target);
  void Explode();
  bool inFlight() const { return inFlight_; }

 protected:
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDisable() override;

 private:
  engine::Routine Fuse();
  void Steer(float seconds);
  void Detonate(const engine::GameObject* struck);

  float speed_ = 0.0f;
  DamageRecord record_;
  engine::Ref<engine::GameObject> shooter_;
  engine::Ref<engine::GameObject> target_;
  engine::RoutineHandle fuse_;
  bool inFlight_ = false;
};

}  // namespace weapons
