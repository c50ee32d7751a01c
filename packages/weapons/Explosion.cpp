#include "packages/weapons/Explosion.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Static.h"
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

// Kept from one explosion to the next. An explosion set off by the damage of another puts
// its own entries after the first one's and takes them away again.
engine::Static<std::vector<engine::Collider*>> touchedKept;
engine::Static<std::vector<Affected>> targetsKept;
engine::Static<std::vector<Affected>> bodiesKept;

// Keeps the nearest distance per object, in the order first found, from entry `first` on.
void Note(std::vector<Affected>& list, std::size_t first, engine::GameObject& object,
          float distance) {
  auto found = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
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
  std::vector<engine::Collider*>& touched = touchedKept.get();
  std::vector<Affected>& targets = targetsKept.get();
  std::vector<Affected>& bodies = bodiesKept.get();
  const std::size_t firstTouched = touched.size();
  const std::size_t firstTarget = targets.size();
  const std::size_t firstBody = bodies.size();
  engine::Physics::OverlapSphere(center, radius, touched);
  for (std::size_t i = firstTouched; i < touched.size(); ++i) {
    engine::Collider* collider = touched[i];
    engine::GameObject& object = collider->gameObject();
    if (IsSpared(object, spared)) continue;
    const float distance =
        BelongsTo(object, struck) ? 0.0f : glm::distance(center, object.transform().position());
    if (engine::GameObject* target = FindDamageTarget(object))
      Note(targets, firstTarget, *target, distance);
    if (engine::Rigidbody* body = collider->attachedRigidbody())
      Note(bodies, firstBody, body->gameObject(), distance);
  }
  touched.resize(firstTouched);
  auto falloff = [this](float distance) { return std::max(0.0f, 1.0f - distance / radius); };

  // Pushed before damage is dealt: a receiver may destroy its object when it dies.
  for (std::size_t i = firstBody; i < bodies.size(); ++i) {
    const Affected& affected = bodies[i];
    auto* body = affected.object ? affected.object->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body || body->isKinematic() || !(force > 0.0f)) continue;
    glm::vec3 away = body->worldCenterOfMass() - center;
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 1, 0);
    body->AddForce(away * force * falloff(affected.distance), engine::ForceMode::Impulse);
  }
  bodies.resize(firstBody);
  int damaged = 0;
  // By index and by copy: the damage may set off another explosion, which grows the list.
  const std::size_t endTarget = targets.size();
  for (std::size_t i = firstTarget; i < endTarget; ++i) {
    const Affected affected = targets[i];
    const float share = falloff(affected.distance);
    if (!affected.object || share <= 0.0f) continue;
    DamageRecord dealt = record;
    dealt.Damage = record.Damage * share;
    if (DeliverDamage(*affected.object, dealt)) ++damaged;
  }
  targets.resize(firstTarget);
  return damaged;
}

}  // namespace weapons
