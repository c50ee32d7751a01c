/*
 * Wears a tyre down by tagged trigger hits, counting one at most every half second. When Health is
 * used up, PopOff leaves a loose copy with its own collider and rigidbody, hides the real tyre and
 * shrinks the wheel collider's object. The isDamaged flag keeps this from happening twice.
 */
#include "combat/vehicle/TyresDamageManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace game {
namespace {

constexpr float kHitInterval = 0.5f;
constexpr float kDamagePerHit = 20.0f;
constexpr float kRimScale = 0.35f;

}  // namespace

void TyresDamageManager::OnTriggerEnter(engine::Collider& other) {
  const float now = engine::Time::time();
  if (now > lastDamageTime + kHitInterval && Detects(other.gameObject().tag)) {
    Health -= kDamagePerHit;
    lastDamageTime = now;
  }
  if (Health <= 0.0f && !isDamaged) PopOff();
}

bool TyresDamageManager::Detects(const std::string& tag) const {
  return std::find(tagsToDetect.begin(), tagsToDetect.end(), tag) != tagsToDetect.end();
}

void TyresDamageManager::PopOff() {
  engine::GameObject& wheel = gameObject();
  engine::GameObject& loose = engine::Instantiate(wheel);
  loose.transform().SetPosition(wheel.transform().position());
  loose.transform().SetRotation(wheel.transform().rotation());
  // The copy brings this component along with its spent Health and isDamaged still false, so left
  // in place it would shed another tyre at its next trigger entry.
  engine::Destroy(loose.GetComponent<TyresDamageManager>());
  loose.AddComponent<engine::SphereCollider>();
  loose.AddComponent<engine::Rigidbody>();
  newTyre = &loose;
  wheel.SetActive(false);
  if (wheelCollider) wheelCollider->transform().localScale = glm::vec3(kRimScale);
  isDamaged = true;
}

}  // namespace game
