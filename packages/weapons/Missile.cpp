/*
 * Flies a homing rocket from launch to blast. Launch stores the shot's data and starts the flight
 * and its fuse; FixedUpdate then steers, speeds up and writes the velocity. A collision, the fuse
 * or a call to Explode ends in Detonate, which deals the blast and gives the object back.
 * inFlight_ gates these steps, so a pooled copy needs a new Launch before it flies again.
 */
#include "packages/weapons/Missile.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "packages/weapons/Explosion.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/Ownership.h"
#include "packages/weapons/PooledObject.h"
#include "packages/weapons/WeaponMath.h"

namespace weapons {

std::unique_ptr<engine::GameObject> Missile::CreateTemplate(const std::string& name, float radius) {
  auto missile = engine::GameObject::CreateTemplate(name);
  auto& body = missile->AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  missile->AddComponent<engine::SphereCollider>().SetRadius(radius);
  missile->AddComponent<Missile>();
  missile->AddComponent<PooledObject>();
  return missile;
}

void Missile::Launch(float speed, DamageRecord record, engine::GameObject* shooter,
                     engine::GameObject* target) {
  speed_ = std::max(0.0f, speed);
  record_ = std::move(record);
  record_.Source = DamageSource::Missile;
  shooter_ = engine::Ref<engine::GameObject>(shooter);
  target_ = engine::Ref<engine::GameObject>(target);
  inFlight_ = true;
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(transform().forward() * speed_);
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  // A relaunch must not leave the earlier fuse running, or it would set off the new flight too
  // soon.
  fuse_.Stop();
  fuse_ = StartCoroutine(Fuse());
}

void Missile::Explode() {
  if (inFlight_) Detonate(nullptr);
}

engine::Routine Missile::Fuse() {
  co_await engine::Wait::Seconds(lifetime);
  Explode();
}

void Missile::FixedUpdate() {
  if (!inFlight_) return;
  const float seconds = engine::Time::deltaTime();
  Steer(seconds);
  // The cap limits only what thrust adds: from 59.5 with thrust 40, a 0.02 s step reaches 60, not
  // 60.3, while a launch at 80 stays at 80.
  if (speed_ < maxSpeed) speed_ = std::min(speed_ + thrust * seconds, maxSpeed);
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->SetVelocity(transform().forward() * speed_);
}

void Missile::Steer(float seconds) {
  if (!target_ || !target_->activeInHierarchy()) return;
  const glm::vec3 toTarget = target_->transform().position() - transform().position();
  // On top of the target there is no direction to normalize.
  if (glm::length(toTarget) < 1e-3f) return;
  const glm::quat current = transform().rotation();
  const glm::quat wanted = LookRotation(toTarget);
  // Rounding can push the dot product just past 1, where acos returns NaN.
  const float angle =
      std::acos(std::clamp(glm::dot(transform().forward(), glm::normalize(toTarget)), -1.0f, 1.0f));
  // At turnRate 90 a 0.02 s step allows 1.8 degrees, so a target 18 degrees off gets a slerp
  // fraction of 0.1. A target dead ahead takes the first branch instead of dividing by zero.
  const float maxTurn = glm::radians(turnRate) * seconds;
  transform().SetRotation(angle <= maxTurn ? wanted : glm::slerp(current, wanted, maxTurn / angle));
}

void Missile::OnCollisionEnter(const engine::Collision& collision) {
  if (!inFlight_ || !collision.collider) return;
  // Bodies can't be told to ignore one another, so a graze of the shooter is let pass.
  if (BelongsTo(collision.collider->gameObject(), shooter_.get())) return;
  Detonate(&collision.collider->gameObject());
}

void Missile::OnDisable() {
  inFlight_ = false;
  fuse_.Stop();
}

void Missile::Detonate(const engine::GameObject* struck) {
  // Cleared before the blast and the event, so an Explode call from a listener cannot detonate the
  // same flight again.
  inFlight_ = false;
  const glm::vec3 center = transform().position();
  Explosion blast{record_, explosionRadius, explosionForce};
  blast.Detonate(center, struck, {shooter_.get(), &gameObject()});
  onExplosion.Invoke(center);
  if (explosionEffect)
    ObjectPool::GetOrCreateGlobal().Get(*explosionEffect, center, glm::quat(1, 0, 0, 0));
  if (auto* pooled = GetComponent<PooledObject>())
    pooled->Release();
  else
    gameObject().SetActive(false);
}

}  // namespace weapons
