/*
 * Flies a shot in a straight line at constant speed, without gravity or drag. Launch fills the
 * flight state, then each fixed step either passes the first collider not belonging to the shooter
 * to Hit, or moves the object and uses up range. Both paths end in Land, which clears the flight
 * flag and gives the object up for reuse.
 */
#include "packages/weapons/Bullet.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/Ownership.h"
#include "packages/weapons/PooledObject.h"
#include "packages/weapons/WeaponMath.h"

namespace weapons {
namespace {

// How far a ray restarts past a collider of the shooter, and how many it may pass.
constexpr float kSkipDistance = 0.01f;
// Eight skips allow nine casts; after that the segment counts as clear.
constexpr int kMaxSkips = 8;

// The first hit on the segment that is not part of `spared`.
bool CastSegment(glm::vec3 from, glm::vec3 direction, float length,
                 const engine::GameObject* spared, engine::RaycastHit& hit) {
  float travelled = 0.0f;
  for (int skips = 0; skips <= kMaxSkips && travelled < length; ++skips) {
    if (!engine::Physics::Raycast(from + direction * travelled, direction, length - travelled, hit))
      return false;
    if (!BelongsTo(hit.collider->gameObject(), spared)) return true;
    // The extra centimetre stops the next ray from meeting the same surface: a skip at 0.5 m
    // restarts at 0.51 m.
    travelled += hit.distance + kSkipDistance;
  }
  return false;
}

}  // namespace

std::unique_ptr<engine::GameObject> Bullet::CreateTemplate(const std::string& name) {
  auto bullet = engine::GameObject::CreateTemplate(name);
  bullet->AddComponent<Bullet>();
  bullet->AddComponent<PooledObject>();
  return bullet;
}

void Bullet::Launch(glm::vec3 direction, float speed, float range, DamageRecord record,
                    engine::GameObject* shooter) {
  velocity_ = glm::normalize(direction) * speed;
  rangeLeft_ = range;
  record_ = std::move(record);
  record_.Source = DamageSource::Bullet;
  shooter_ = engine::Ref<engine::GameObject>(shooter);
  // Without speed FixedUpdate would divide by zero, so such a shot lands at once.
  inFlight_ = speed > 0.0f && range > 0.0f;
  if (!inFlight_) Land();
}

void Bullet::FixedUpdate() {
  if (!inFlight_) return;
  const float speed = glm::length(velocity_);
  const glm::vec3 direction = velocity_ / speed;
  // At 300 m/s a 0.02 s step covers 6 m, but only 2 m if that is all the range left.
  const float step = std::min(speed * engine::Time::deltaTime(), rangeLeft_);
  const glm::vec3 from = transform().position();
  engine::RaycastHit hit;
  if (CastSegment(from, direction, step, shooter_.get(), hit)) {
    Hit(hit.point, hit.normal, hit.collider->gameObject());
    return;
  }
  transform().SetPosition(from + direction * step);
  rangeLeft_ -= step;
  if (rangeLeft_ <= 0.0f) Land();
}

void Bullet::Hit(glm::vec3 point, glm::vec3 normal, engine::GameObject& struck) {
  transform().SetPosition(point);
  DeliverDamage(struck, record_);
  onImpact.Invoke(point, normal);
  if (impactEffect) {
    // A hit without a usable normal faces the effect back along the flight.
    const glm::vec3 facing = glm::length(normal) > 1e-6f ? normal : -velocity_;
    ObjectPool::GetOrCreateGlobal().Get(*impactEffect, point, LookRotation(facing));
  }
  Land();
}

void Bullet::Land() {
  inFlight_ = false;
  if (auto* pooled = GetComponent<PooledObject>())
    pooled->Release();
  else
    gameObject().SetActive(false);
}

}  // namespace weapons
