#include "packages/weapons/Explosion.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "packages/weapons/Ownership.h"

namespace weapons {
namespace {

struct Affected {
  engine::Ref<engine::GameObject> object;
  float distance;
};

bool IsSpared(const engine::GameObject& object,
              std::initializer_list<const engine::GameObject*> spared) {
  return std::any_of(spared.begin(), spared.end(),
                     [&](const engine::GameObject* s) { return BelongsTo(object, s); });
}

// Keeps the nearest distance per object, in the order first found.
void Note(std::vector<Affected>& list, engine::GameObject& object, float distance) {
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const Affected& a) { return a.object.get() == &object; });
  if (found == list.end())
    list.push_back({engine::Ref<engine::GameObject>(&object), distance});
  else
    found->distance = std::min(found->distance, distance);
}

}  // namespace

int Explosion::Detonate(glm::vec3 center, const engine::GameObject* struck,
                        std::initializer_list<const engine::GameObject*> spared) const {
  if (!(radius > 0.0f)) return 0;
  std::vector<Affected> targets;
  std::vector<Affected> bodies;
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, radius)) {
    engine::GameObject& object = collider->gameObject();
    if (IsSpared(object, spared)) continue;
    const float distance =
        BelongsTo(object, struck) ? 0.0f : glm::distance(center, object.transform().position());
    if (engine::GameObject* target = FindDamageTarget(object)) Note(targets, *target, distance);
    if (engine::Rigidbody* body = collider->attachedRigidbody())
      Note(bodies, body->gameObject(), distance);
  }
  auto falloff = [this](float distance) { return std::max(0.0f, 1.0f - distance / radius); };

  // Pushed before damage is dealt: a receiver may destroy its object when it dies.
  for (const Affected& affected : bodies) {
    auto* body = affected.object ? affected.object->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body || body->isKinematic() || !(force > 0.0f)) continue;
    glm::vec3 away = body->worldCenterOfMass() - center;
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 1, 0);
    body->AddForce(away * force * falloff(affected.distance), engine::ForceMode::Impulse);
  }
  int damaged = 0;
  for (const Affected& affected : targets) {
    const float share = falloff(affected.distance);
    if (!affected.object || share <= 0.0f) continue;
    DamageRecord dealt = record;
    dealt.Damage = record.Damage * share;
    if (DeliverDamage(*affected.object, dealt)) ++damaged;
  }
  return damaged;
}

}  // namespace weapons
