#pragma once

#include "engine/Component.h"

namespace engine {

class Rigidbody;

namespace detail {
class PhysicsWorld;
class ShapeBuilder;
struct ColliderState;
}  // namespace detail

// Base of the shapes that take part in physics. A collider belongs to the nearest active
// Rigidbody on its object or its parents; without one it is static. A trigger reports what
// enters it and stops nothing.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Rigidbody* attachedRigidbody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The shape settings changed; the world rebuilds the shape before its next use.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  // Describes the shape in the collider object's frame; describing none leaves it out.
  virtual void BuildShape(detail::ShapeBuilder& builder) const = 0;

  bool isTrigger_ = false;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
