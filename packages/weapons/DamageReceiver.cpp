#include "packages/weapons/DamageReceiver.h"

#include <vector>

#include "engine/GameObject.h"

namespace weapons {
namespace {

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
  std::vector<engine::Ref<engine::Component>> receivers;
  for (const auto& component : target->components())
    if (IsActiveReceiver(*component)) receivers.emplace_back(component.get());
  for (auto& receiver : receivers)
    if (receiver && receiver->isActiveAndEnabled())
      dynamic_cast<DamageReceiver*>(receiver.get())->ApplyDamage(record);
  return true;
}

}  // namespace weapons
