#include "packages/weapons/DamageReceiver.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Static.h"

namespace weapons {
namespace {

// The receivers of the hits under way, kept from hit to hit. A receiver may deliver another
// hit while it takes one (a car that blows up); that hit's receivers go after these.
engine::Static<std::vector<engine::Ref<engine::Component>>> receiving;

bool IsActiveReceiver(const engine::Component& component) {
  return component.isActiveAndEnabled() && dynamic_cast<const DamageReceiver*>(&component);
}

bool HasActiveReceiver(const engine::GameObject& object) {
  for (const auto& component : object.components())
    if (IsActiveReceiver(*component)) return true;
  return false;
}

}  // namespace

engine::GameObject* FindDamageTarget(engine::GameObject& hit) {
  for (engine::GameObject* object = &hit; object; object = object->parent())
    if (HasActiveReceiver(*object)) return object;
  return nullptr;
}

bool DeliverDamage(engine::GameObject& hit, const DamageRecord& record) {
  engine::GameObject* target = FindDamageTarget(hit);
  if (!target) return false;
  // A receiver may add or remove components while it takes the hit.
  std::vector<engine::Ref<engine::Component>>& receivers = receiving.get();
  const std::size_t first = receivers.size();
  for (const auto& component : target->components())
    if (IsActiveReceiver(*component)) receivers.emplace_back(component.get());
  const std::size_t end = receivers.size();
  for (std::size_t i = first; i < end; ++i)
    if (engine::Component* receiver = receivers[i].get();
        receiver && receiver->isActiveAndEnabled())
      dynamic_cast<DamageReceiver*>(receiver)->ApplyDamage(record);
  receivers.resize(first);
  return true;
}

}  // namespace weapons
