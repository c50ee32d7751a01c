/*
 * Ties a collider's life cycle to the physics world: enabling joins it, later changes are passed
 * on only while state_ is set, and destruction makes the world forget it.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (auto* world = detail::PhysicsWorld::Existing()) world->Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and passes over a disabled body to look further
  // up.
  for (const GameObject* object = &gameObject(); object; object = object->parent())
    if (auto* body = object->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
      return body;
  return nullptr;
}

void Collider::OnEnable() { detail::PhysicsWorld::Get().Join(*this); }

void Collider::OnDisable() {
  // Disabling only reports a change; forgetting waits for destruction.
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Collider::OnDestroy() {
  if (state_) detail::PhysicsWorld::Get().Forget(*this);
}

void Collider::ShapeChanged() {
  if (state_) detail::PhysicsWorld::Get().ShapeChanged(*this);
}

}  // namespace engine
